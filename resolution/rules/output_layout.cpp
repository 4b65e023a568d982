// The outputs beside the primary, kept beside it.
#include "resolution/rules/output_layout.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vorlane::resolution {
namespace {

bool overlaps(int begin, int length, int otherBegin, int otherLength) {
    return otherBegin < begin + length && otherBegin + otherLength > begin;
}

} // namespace

std::vector<OutputRect> followPrimaryEdges(const OutputRect& before, int newWidth, int newHeight,
                                           std::vector<OutputRect> others) {
    const int right = before.x + before.width;
    const int bottom = before.y + before.height;
    for (OutputRect& other : others) {
        if (other.x == right && overlaps(before.y, before.height, other.y, other.height))
            other.x = before.x + newWidth;
        else if (other.y == bottom && overlaps(before.x, before.width, other.x, other.width))
            other.y = before.y + newHeight;
    }
    return others;
}

LogicalSize logicalSizeOf(int modeWidth, int modeHeight, bool quarterTurn, double scale,
                          LogicalRounding rounding) {
    if (quarterTurn)
        std::swap(modeWidth, modeHeight);
    if (!(scale > 0))
        scale = 1;
    const auto over = [&](int side) {
        const double logical = side / scale;
        return static_cast<int>(rounding == LogicalRounding::down ? std::floor(logical)
                                                                  : std::lround(logical));
    };
    return {over(modeWidth), over(modeHeight)};
}

ScreenExtent extentOf(const std::vector<OutputRect>& outputs) {
    ScreenExtent extent;
    for (const OutputRect& output : outputs) {
        extent.width = std::max(extent.width, output.x + output.width);
        extent.height = std::max(extent.height, output.y + output.height);
    }
    return extent;
}

} // namespace vorlane::resolution
