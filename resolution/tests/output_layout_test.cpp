// The outputs beside the primary follow its right and bottom edges; the others stay.
#include "resolution/output_layout.h"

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

TEST(OutputLayout, ExtentHoldsEveryOutput) {
    EXPECT_EQ(extentOf({{0, 0, 800, 600}, {800, 0, 1024, 768}}), (ScreenExtent{1824, 768}));
    EXPECT_EQ(extentOf({{0, 0, 800, 600}}), (ScreenExtent{800, 600}));
}

} // namespace
