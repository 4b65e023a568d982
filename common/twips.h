// Layout sizes: the windows are laid out in twips, 15 to a device-independent
// pixel at the reference font, more pixels to the twip as the desktop's font grows.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace vorlane {

inline constexpr int twipsPerPixel = 15;

namespace detail {
inline double& twipsScaleSlot() {
    static double scale = 1;
    return scale;
}
} // namespace detail

// How many times larger than at the reference font every layout is drawn: 1
// until a program sets it, once at start from the desktop's font
// (common/desktop_font_scale.h), before its first window.
inline double twipsScale() {
    return detail::twipsScaleSlot();
}
inline void setTwipsScale(double scale) {
    detail::twipsScaleSlot() = scale > 0 ? scale : 1;
}

inline int twipsToPixels(double twips) {
    // Round half away from zero, so that 7.5 px and -7.5 px mirror each other.
    const double pixels = twips * twipsScale() / twipsPerPixel;
    return static_cast<int>(pixels < 0 ? pixels - 0.5 : pixels + 0.5);
}

inline double pixelsToTwips(double pixels) {
    return pixels * twipsPerPixel / twipsScale();
}

// A font size the layout gives in points, grown as the layout grows.
inline double scaledPoints(double points) {
    return points * twipsScale();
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
