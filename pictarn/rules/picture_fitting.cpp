// The fitting rule of the viewer.
#include "pictarn/rules/picture_fitting.h"

#include <algorithm>
#include <cmath>

namespace vorlane::pictarn {
namespace {

bool usable(double v) {
    return std::isfinite(v) && v > 0;
}

} // namespace

std::optional<FittedRect> fitPicture(double areaWidth, double areaHeight, double pictureWidth,
                                     double pictureHeight, bool centre) {
    if (!usable(areaWidth) || !usable(areaHeight) || !usable(pictureWidth) ||
        !usable(pictureHeight))
        return std::nullopt;

    // Strictly smaller in both directions: natural size. Otherwise the ratio of
    // the direction that overflows most, so that neither direction is cut.
    const bool fits = areaWidth > pictureWidth && areaHeight > pictureHeight;
    const double scale =
        fits ? 1.0 : std::max(pictureWidth / areaWidth, pictureHeight / areaHeight);

    FittedRect r;
    r.width = pictureWidth / scale;
    r.height = pictureHeight / scale;
    if (!std::isfinite(r.width) || !std::isfinite(r.height) || r.width <= 0 || r.height <= 0)
        return std::nullopt;
    if (centre) {
        r.x = (areaWidth - r.width) / 2;
        r.y = (areaHeight - r.height) / 2;
    }
    return r;
}

} // namespace vorlane::pictarn
