// Loading a picture and drawing it fitted into a display area.
#pragma once

#include <QByteArray>
#include <QString>

namespace vorlane::pictarn {

class PictureBox;
class PictureLoader;

// Clears area, loads the picture at path (bytes, as the file system names
// it; again at every call: nothing is cached) and draws it fitted into the
// area's device pixels, decoded at the size it is drawn at: a picture
// smaller than the area keeps one picture pixel per screen pixel. centre -1
// centres it, any other value puts it in the corner. name is what the area
// tells screen readers it shows. False, with the area left cleared, when
// the path names no picture that can be loaded.
bool AfficheImage(const QByteArray& path, PictureBox& area, int centre, PictureLoader& loader,
                  const QString& name);

} // namespace vorlane::pictarn
