// Relative luminance and contrast ratio as the accessibility guidelines define them.
#include "spoolet/rules/readable_colour.h"

#include <algorithm>
#include <cmath>

namespace vorlane::spoolet {
namespace {

double linear(int channel) {
    const double c = std::clamp(channel, 0, 255) / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

} // namespace

double relativeLuminance(Rgb colour) {
    return 0.2126 * linear(colour.red) + 0.7152 * linear(colour.green) +
           0.0722 * linear(colour.blue);
}

double contrastRatio(Rgb a, Rgb b) {
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Rgb readableTextColour(Rgb background, Rgb preferred, double minimum) {
    if (contrastRatio(background, preferred) >= minimum)
        return preferred;
    const Rgb black{0, 0, 0};
    const Rgb white{255, 255, 255};
    return contrastRatio(background, black) >= contrastRatio(background, white) ? black : white;
}

} // namespace vorlane::spoolet
