// The outputs beside the primary follow its right and bottom edges; the others stay.
#include "resolution/rules/output_layout.h"

#include <gtest/gtest.h>

using namespace vorlane::resolution;

namespace {

TEST(OutputLayout, NeighboursFollowTheEdgeTheyTouched) {
    const OutputRect primary{0, 0, 1280, 1024};
    const struct {
        const char* name;
        OutputRect before;
        OutputRect after; // once the primary is 800 x 600
    } cases[] = {
        {"right of it", {1280, 0, 1024, 768}, {800, 0, 1024, 768}},
        {"right of it, lower down", {1280, 500, 1024, 768}, {800, 500, 1024, 768}},
        {"below it", {0, 1024, 1024, 768}, {0, 600, 1024, 768}},
        {"below it, further right", {600, 1024, 1024, 768}, {600, 600, 1024, 768}},
        {"left of it", {-1024, 0, 1024, 768}, {-1024, 0, 1024, 768}},
        {"with a gap to its right", {1300, 0, 1024, 768}, {1300, 0, 1024, 768}},
        {"only touching its corner", {1280, 1024, 1024, 768}, {1280, 1024, 1024, 768}},
        {"right of it, wholly below its bottom", {1280, 1024, 640, 480}, {1280, 1024, 640, 480}},
        {"overlapping it (a clone)", {0, 0, 1280, 1024}, {0, 0, 1280, 1024}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(followPrimaryEdges(primary, 800, 600, {c.before}), std::vector{c.after})
            << c.name;
        // The same rule brings it back once the primary is restored.
        const OutputRect restored{0, 0, 800, 600};
        if (c.after.x == 800 || c.after.y == 600) {
            EXPECT_EQ(followPrimaryEdges(restored, 1280, 1024, {c.after}), std::vector{c.before})
                << c.name;
        }
    }
}

TEST(OutputLayout, PrimaryAwayFromTheCornerKeepsItsPlace) {
    const OutputRect primary{1024, 0, 1280, 1024};
    EXPECT_EQ(
        followPrimaryEdges(primary, 1600, 1200,
                           {{0, 0, 1024, 768}, {2304, 0, 800, 600}, {1024, 1024, 800, 600}}),
        (std::vector<OutputRect>{{0, 0, 1024, 768}, {2624, 0, 800, 600}, {1024, 1200, 800, 600}}));
}

// The size a neighbour's new place is reckoned from, where compositors place
// outputs in logical pixels: wlroots cuts the fraction off, kwin and mutter
// round it.
TEST(OutputLayout, LogicalSizeTurnsThenDividesByTheScale) {
    constexpr auto down = LogicalRounding::down, nearest = LogicalRounding::nearest;
    const struct {
        int width;
        int height;
        bool quarterTurn;
        double scale;
        LogicalRounding rounding;
        LogicalSize size;
    } cases[] = {
        {1280, 1024, false, 1, down, {1280, 1024}},
        {2560, 1600, false, 2, down, {1280, 800}},
        {1280, 1024, true, 1, nearest, {1024, 1280}},
        {2560, 1600, true, 2, nearest, {800, 1280}},
        // 1097.14 x 877.71
        {1920, 1536, false, 1.75, down, {1097, 877}},
        {1920, 1536, false, 1.75, nearest, {1097, 878}},
        // No scale known: the mode's own size.
        {1024, 768, false, 0, nearest, {1024, 768}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(logicalSizeOf(c.width, c.height, c.quarterTurn, c.scale, c.rounding), c.size)
            << c.width << "x" << c.height << (c.quarterTurn ? " turned" : "") << " at " << c.scale
            << (c.rounding == down ? " rounded down" : " rounded to the nearest");
    }
}

TEST(OutputLayout, ExtentHoldsEveryOutput) {
    EXPECT_EQ(extentOf({{0, 0, 800, 600}, {800, 0, 1024, 768}}), (ScreenExtent{1824, 768}));
    EXPECT_EQ(extentOf({{0, 0, 800, 600}}), (ScreenExtent{800, 600}));
}

} // namespace
