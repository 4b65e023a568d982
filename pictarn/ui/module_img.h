// Loading a picture and drawing it fitted into a display area.
#pragma once

#include "pictarn/platform/picture_loader.h"

#include <QByteArray>
#include <QRectF>
#include <QString>
#include <optional>

namespace vorlane::pictarn {

class PictureBox;

// A picture decoded and placed for an area of a given device size.
struct PlacedPicture {
    QImage image;
    QRectF rect; // in the area's device pixels
};

// Loads the picture at path (bytes, as the file system names it) decoded at
// the size it is drawn at in an area of device pixels: a picture smaller than
// the area keeps one picture pixel per screen pixel. centre -1 centres it, any
// other value puts it in the corner. Nothing when the path names no picture
// that can be loaded. Touches no widget: it runs on the call queue's thread.
std::optional<PlacedPicture> placePicture(const QByteArray& path, const QSize& device, int centre,
                                          PictureLoader& loader);

// Clears area, loads the picture at path (again at every call: nothing is
// cached) and draws it fitted into the area's device pixels. name is what the
// area tells screen readers it shows. False, with the area left cleared, when
// the path names no picture that can be loaded. It waits for the decoding:
// the viewer itself loads through the call queue with placePicture.
bool AfficheImage(const QByteArray& path, PictureBox& area, int centre, PictureLoader& loader,
                  const QString& name);

} // namespace vorlane::pictarn
