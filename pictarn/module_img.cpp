// AfficheImage: the picture loader and the fitting rule meet the display area.
#include "pictarn/module_img.h"

#include "pictarn/picture_box.h"
#include "pictarn/picture_fitting.h"
#include "pictarn/picture_loader.h"

#include <cmath>

namespace vorlane::pictarn {

bool AfficheImage(const QString& path, PictureBox& area, int centre, PictureLoader& loader) {
    area.clear();
    const double width = area.width();
    const double height = area.height();
    if (width <= 0 || height <= 0)
        return false;
    // Decode for the screen's real pixels, so a high-density screen stays sharp.
    const double ratio = area.devicePixelRatioF();
    const QSize bound(int(std::ceil(width * ratio)), int(std::ceil(height * ratio)));
    const std::optional<LoadedPicture> picture = loader.load(path, bound);
    if (!picture)
        return false;
    // Natural size and area both in device-independent pixels: a picture
    // pixel counts as one.
    const std::optional<FittedRect> fitted = fitPicture(
        width, height, picture->naturalSize.width(), picture->naturalSize.height(), centre == -1);
    if (!fitted)
        return false;
    area.drawPicture(picture->image,
                     QRectF(float(fitted->x), float(fitted->y), fitted->width, fitted->height));
    return true;
}

} // namespace vorlane::pictarn
