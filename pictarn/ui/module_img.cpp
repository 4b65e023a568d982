// AfficheImage: the picture loader and the fitting rule meet the display area.
#include "pictarn/ui/module_img.h"

#include "pictarn/rules/picture_fitting.h"
#include "pictarn/ui/picture_box.h"

namespace vorlane::pictarn {

std::optional<PlacedPicture> placePicture(const QByteArray& path, const QSize& device, int centre,
                                          PictureLoader& loader) {
    // Everything in device pixels: on a scaled screen a picture pixel is a
    // screen pixel, not a device-independent one.
    if (device.isEmpty())
        return std::nullopt;
    std::optional<LoadedPicture> picture = loader.load(path, device);
    if (!picture)
        return std::nullopt;
    const std::optional<FittedRect> fitted =
        fitPicture(device.width(), device.height(), picture->naturalSize.width(),
                   picture->naturalSize.height(), centre == -1);
    if (!fitted)
        return std::nullopt;
    return PlacedPicture{std::move(picture->image),
                         QRectF(fitted->x, fitted->y, fitted->width, fitted->height)};
}

bool AfficheImage(const QByteArray& path, PictureBox& area, int centre, PictureLoader& loader,
                  const QString& name) {
    area.clear();
    const std::optional<PlacedPicture> placed =
        placePicture(path, area.deviceSize(), centre, loader);
    if (!placed)
        return false;
    area.drawPicture(placed->image, placed->rect, name);
    return true;
}

} // namespace vorlane::pictarn
