// The twips scale from the desktop font's measured size.
#include "common/desktop_font_scale.h"

#include "common/twips.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <algorithm>

namespace vorlane {
namespace {

// Letters, capitals and digits: what widens one font over another shows in
// their sum better than in any single glyph.
const QString sampleText =
    QStringLiteral("abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789");

// The reference font's line height and sample width in pixels, measured on
// Debian 12 (DejaVu Sans 9 pt, 96 dots per inch).
constexpr double referenceHeight = 13.97;
constexpr double referenceWidth = 468.94;

// Hinting and rounding move a font's measures by a fraction of a pixel from
// one system to the next; a scale this close to 1 keeps the layouts as they are.
constexpr double sameAsReference = 1.02;
constexpr double largestScale = 4;

} // namespace

double fontScale(const QFont& font) {
    // Measured afresh from its family, size, weight and slant: a platform
    // theme's font may carry a resolution of its own (Wayland's came out a
    // pixel larger at the same 9 pt), and the layouts follow the size the
    // desktop asks for, not that.
    QFont measured(font.family());
    if (font.pointSizeF() > 0)
        measured.setPointSizeF(font.pointSizeF());
    else
        measured.setPixelSize(font.pixelSize());
    measured.setWeight(font.weight());
    measured.setStyle(font.style());
    measured.setStretch(font.stretch());
    const QFontMetricsF metrics(measured);
    const double scale = std::max(metrics.height() / referenceHeight,
                                  metrics.horizontalAdvance(sampleText) / referenceWidth);
    if (!(scale > sameAsReference)) // also NaN
        return 1;
    return std::min(scale, largestScale);
}

void scaleTwipsToDesktopFont() {
    setTwipsScale(fontScale(QGuiApplication::font()));
}

} // namespace vorlane
