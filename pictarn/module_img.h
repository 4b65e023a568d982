// Loading a picture and drawing it fitted into a display area.
#pragma once

#include <QString>

namespace vorlane::pictarn {

class PictureBox;
class PictureLoader;

// Clears area, loads the picture at path (again at every call: nothing is
// cached) and draws it fitted into area; centre -1 centres it, any other
// value puts it in the corner. False, with the area left cleared, when the
// path names no picture that can be loaded.
bool AfficheImage(const QString& path, PictureBox& area, int centre, PictureLoader& loader);

} // namespace vorlane::pictarn
