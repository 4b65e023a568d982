// Where the other outputs go when the primary output changes size: the rule desktop display
// settings follow.
#pragma once

#include <vector>

namespace vorlane::resolution {

// An output's place on the screen, in pixels.
struct OutputRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const OutputRect&, const OutputRect&) = default;
};

// The other outputs once the primary, which keeps its top-left corner, goes
// from `before` to the new size. An output that touched the primary's right
// edge (beside it, sharing part of that edge) moves with that edge, one that
// touched its bottom edge likewise; every other output stays where it is.
std::vector<OutputRect> followPrimaryEdges(const OutputRect& before, int newWidth, int newHeight,
                                           std::vector<OutputRect> others);

// How a compositor that places outputs in logical pixels rounds a size over
// a scale that does not divide it: wlroots cuts the fraction off, kwin and
// mutter round to the nearest pixel.
enum class LogicalRounding { down, nearest };

struct LogicalSize {
    int width = 0;
    int height = 0;

    friend bool operator==(const LogicalSize&, const LogicalSize&) = default;
};

// The size an output at that mode takes in a layout in logical pixels: turned
// a quarter (90 or 270 degrees, flipped or not) it is as wide as the mode is
// high, and both sides are divided by its scale (1 where none is known).
LogicalSize logicalSizeOf(int modeWidth, int modeHeight, bool quarterTurn, double scale,
                          LogicalRounding rounding);

// The smallest screen, from (0, 0), that holds every output.
struct ScreenExtent {
    int width = 0;
    int height = 0;

    friend bool operator==(const ScreenExtent&, const ScreenExtent&) = default;
};

ScreenExtent extentOf(const std::vector<OutputRect>& outputs);

} // namespace vorlane::resolution
