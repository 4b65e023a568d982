// AfficheImage: the picture loader and the fitting rule meet the display area.
#include "pictarn/ui/module_img.h"

#include "pictarn/platform/picture_loader.h"
#include "pictarn/rules/picture_fitting.h"
#include "pictarn/ui/picture_box.h"

namespace vorlane::pictarn {

bool AfficheImage(const QByteArray& path, PictureBox& area, int centre, PictureLoader& loader,
                  const QString& name) {
    area.clear();
    // Everything in device pixels: on a scaled screen a picture pixel is a
    // screen pixel, not a device-independent one.
    const QSize device = area.deviceSize();
    if (device.isEmpty())
        return false;
    const std::optional<LoadedPicture> picture = loader.load(path, device);
    if (!picture)
        return false;
    const std::optional<FittedRect> fitted =
        fitPicture(device.width(), device.height(), picture->naturalSize.width(),
                   picture->naturalSize.height(), centre == -1);
    if (!fitted)
        return false;
    area.drawPicture(picture->image, QRectF(fitted->x, fitted->y, fitted->width, fitted->height),
                     name);
    return true;
}

} // namespace vorlane::pictarn
