// Text colours that stay readable on a given background, by the contrast
// ratio of relative luminances (sRGB).
#pragma once

namespace vorlane::spoolet {

// An sRGB colour, each channel 0-255.
struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The colour's relative luminance, 0 (black) to 1 (white).
double relativeLuminance(Rgb colour);

// (lighter + 0.05) / (darker + 0.05): 1 for equal colours, 21 for black on white.
double contrastRatio(Rgb a, Rgb b);

// The contrast that text needs against its background.
inline constexpr double textContrast = 4.5;

// The preferred colour where it reaches the contrast on the background; else
// black or white, whichever stands out more (one of them always reaches 4.5).
Rgb readableTextColour(Rgb background, Rgb preferred, double minimum = textContrast);

} // namespace vorlane::spoolet
