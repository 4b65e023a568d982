// Layout sizes: the windows are laid out in twips, 15 to a device-independent pixel.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <cmath>

namespace vorlane {

inline constexpr int kTwipsPerPixel = 15;

constexpr int twipsToPixels(double twips) {
    // Round half away from zero, so that 7.5 px and -7.5 px mirror each other.
    const double pixels = twips / kTwipsPerPixel;
    return static_cast<int>(pixels < 0 ? pixels - 0.5 : pixels + 0.5);
}

constexpr double pixelsToTwips(double pixels) {
    return pixels * kTwipsPerPixel;
}

inline QRect twipsRect(double left, double top, double width, double height) {
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width),
                 twipsToPixels(height));
}

inline QSize twipsSize(double width, double height) {
    return QSize(twipsToPixels(width), twipsToPixels(height));
}

inline QPoint twipsPoint(double x, double y) {
    return QPoint(twipsToPixels(x), twipsToPixels(y));
}

} // namespace vorlane
