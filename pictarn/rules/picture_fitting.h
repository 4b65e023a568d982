// Where a picture lands inside the display area: whole, proportions kept, centred.
#pragma once

#include <optional>

namespace vorlane::pictarn {

struct FittedRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

// areaWidth, areaHeight: the display area; pictureWidth, pictureHeight: the
// picture's natural size, in the same unit (the screen's device pixels). A
// picture smaller than the area in both directions keeps its natural size;
// any other is scaled down by the larger of the two ratios, so it is always
// shown whole. centre false puts the corner at (0, 0) with the same size.
// Nothing for a degenerate area or picture (zero, negative or not finite).
std::optional<FittedRect> fitPicture(double areaWidth, double areaHeight, double pictureWidth,
                                     double pictureHeight, bool centre);

} // namespace vorlane::pictarn
