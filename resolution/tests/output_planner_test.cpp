// The plan of a size change for every session kind: the mode, the neighbours, the extent.
#include "resolution/rules/output_planner.h"

#include <gtest/gtest.h>

using namespace vorlane::resolution;

namespace {

enum class Session { x11, wlroots, kwin, mutterLogical, mutterPhysical };

const char* nameOf(Session session) {
    switch (session) {
    case Session::x11:
        return "X11";
    case Session::wlroots:
        return "wlroots";
    case Session::kwin:
        return "kwin";
    case Session::mutterLogical:
        return "mutter, logical layout";
    case Session::mutterPhysical:
        return "mutter, physical layout";
    }
    return "?";
}

OutputModel sessionModel(Session session) {
    OutputModel model;
    switch (session) {
    case Session::x11:
        model.sizesTurned = true;
        model.layoutScaled = false;
        model.depth = 24;
        break;
    case Session::wlroots:
        model.rounding = LogicalRounding::down;
        break;
    case Session::kwin:
    case Session::mutterLogical:
        model.rounding = LogicalRounding::nearest;
        break;
    case Session::mutterPhysical:
        model.rounding = LogicalRounding::nearest;
        model.layoutScaled = false;
        break;
    }
    return model;
}

Output primaryAt2560x1600(int transform, double scale) {
    Output primary;
    primary.name = "primary";
    primary.lit = true;
    primary.transform = transform;
    primary.scale = scale;
    primary.modes = {{2560, 1600, 60000, true, {}, 0},
                     {1920, 1200, 60000, false, {}, 0},
                     {1920, 1200, 74934, false, {}, 0},
                     {1280, 1024, 60020, false, {}, 0}};
    primary.mode = 0;
    primary.currentSize = ScreenSize{2560, 1600};
    primary.currentRefreshMilliHz = 60000;
    return primary;
}

Output neighbour(int x, int y, int width = 1024, int height = 768, int transform = 0) {
    Output other;
    other.name = "other";
    other.lit = true;
    other.x = x;
    other.y = y;
    other.transform = transform;
    other.currentSize = ScreenSize{width, height};
    return other;
}

// The primary's place before and after in each session's own layout pixels,
// read off where a neighbour at its right edge and one at its bottom edge go.
TEST(OutputPlanner, NeighboursFollowThePrimaryInEachSessionsRoundingTransformAndScale) {
    const struct {
        Session session;
        int transform;
        double scale;
        ScreenSize wanted;  // as the session names sizes
        LogicalSize before; // the primary's size in the layout at 2560 x 1600
        LogicalSize after;  // and at the mode chosen for `wanted`
    } cases[] = {
        {Session::x11, 0, 1, {1920, 1200}, {2560, 1600}, {1920, 1200}},
        // An X screen names sizes as it shows them: turned, 1200 x 1920 is the 1920 x 1200 mode.
        {Session::x11, 1, 1, {1200, 1920}, {1600, 2560}, {1200, 1920}},
        {Session::x11, 3, 1, {1200, 1920}, {1600, 2560}, {1200, 1920}},
        {Session::x11, 2, 1, {1920, 1200}, {2560, 1600}, {1920, 1200}},
        // Every transform, at scale 1: the odd ones turn a quarter.
        {Session::wlroots, 0, 1, {1920, 1200}, {2560, 1600}, {1920, 1200}},
        {Session::wlroots, 1, 1, {1920, 1200}, {1600, 2560}, {1200, 1920}},
        {Session::wlroots, 2, 1, {1920, 1200}, {2560, 1600}, {1920, 1200}},
        {Session::wlroots, 3, 1, {1920, 1200}, {1600, 2560}, {1200, 1920}},
        {Session::wlroots, 4, 1, {1920, 1200}, {2560, 1600}, {1920, 1200}},
        {Session::wlroots, 5, 1, {1920, 1200}, {1600, 2560}, {1200, 1920}},
        {Session::wlroots, 6, 1, {1920, 1200}, {2560, 1600}, {1920, 1200}},
        {Session::wlroots, 7, 1, {1920, 1200}, {1600, 2560}, {1200, 1920}},
        // Scales: wlroots cuts the fraction off, kwin and mutter round.
        {Session::wlroots, 0, 1.25, {1920, 1200}, {2048, 1280}, {1536, 960}},
        {Session::wlroots, 0, 1.75, {1920, 1200}, {1462, 914}, {1097, 685}},
        {Session::wlroots, 0, 2, {1920, 1200}, {1280, 800}, {960, 600}},
        {Session::wlroots, 3, 2, {1920, 1200}, {800, 1280}, {600, 960}},
        {Session::wlroots, 1, 1.75, {1280, 1024}, {914, 1462}, {585, 731}},
        {Session::kwin, 0, 1.75, {1920, 1200}, {1463, 914}, {1097, 686}},
        {Session::kwin, 0, 1.25, {1920, 1200}, {2048, 1280}, {1536, 960}},
        {Session::kwin, 1, 1.25, {1920, 1200}, {1280, 2048}, {960, 1536}},
        {Session::kwin, 5, 1.75, {1280, 1024}, {914, 1463}, {585, 731}},
        {Session::kwin, 0, 2, {1280, 1024}, {1280, 800}, {640, 512}},
        {Session::mutterLogical, 0, 1.75, {1920, 1200}, {1463, 914}, {1097, 686}},
        {Session::mutterLogical, 1, 2, {1920, 1200}, {800, 1280}, {600, 960}},
        // In mutter's physical layout the scale does not shrink the place an output takes.
        {Session::mutterPhysical, 0, 2, {1920, 1200}, {2560, 1600}, {1920, 1200}},
        {Session::mutterPhysical, 0, 1.25, {1280, 1024}, {2560, 1600}, {1280, 1024}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(nameOf(c.session)) + ", transform " + std::to_string(c.transform) +
                     ", scale " + std::to_string(c.scale));
        OutputModel model = sessionModel(c.session);
        model.outputs.push_back(primaryAt2560x1600(c.transform, c.scale));
        if (c.session == Session::x11)
            model.outputs[0].layoutSize = c.before;             // an X CRTC reports its size
        model.outputs.push_back(neighbour(c.before.width, 0));  // right of it
        model.outputs.push_back(neighbour(0, c.before.height)); // below it
        model.outputs.push_back(neighbour(c.before.width + 10, c.before.height + 10)); // away
        model.primary = 0;

        const auto planned = planChange(model, c.wanted);
        ASSERT_TRUE(planned);
        EXPECT_EQ(planned->outputs[1].x, c.after.width);
        EXPECT_EQ(planned->outputs[1].y, 0);
        EXPECT_EQ(planned->outputs[2].x, 0);
        EXPECT_EQ(planned->outputs[2].y, c.after.height);
        EXPECT_EQ(planned->outputs[3].x, c.before.width + 10);
        EXPECT_EQ(planned->outputs[3].y, c.before.height + 10);
        // The primary keeps its corner; the far output still sets the extent.
        EXPECT_EQ(planned->outputs[0].x, 0);
        EXPECT_EQ(planned->outputs[0].y, 0);
        EXPECT_EQ(planned->extent,
                  (ScreenExtent{c.before.width + 10 + 1024, c.before.height + 10 + 768}));
    }
}

TEST(OutputPlanner, OnlyOutputsTouchingTheRightOrBottomEdgeMove) {
    const struct {
        const char* name;
        Output other;
        int x, y; // its place once the primary is 1280 x 1024
        ScreenExtent extent;
    } cases[] = {
        {"right of it, lower down", neighbour(2560, 800), 1280, 800, {2304, 1568}},
        {"below it, further right", neighbour(1000, 1600), 1000, 1024, {2024, 1792}},
        // A turned neighbour touches with its turned size: 768 wide, 1024 high.
        {"turned, right of it", neighbour(2560, 0, 1024, 768, 1), 1280, 0, {2048, 1024}},
        {"turned, below it, from x 2000",
         neighbour(2000, 1600, 1024, 768, 3),
         2000,
         1024,
         {2768, 2048}},
        {"left of it", neighbour(-1024, 0), -1024, 0, {1280, 1024}},
        {"above it", neighbour(0, -768), 0, -768, {1280, 1024}},
        {"a gap to its right", neighbour(2600, 0), 2600, 0, {3624, 1024}},
        {"only its corner", neighbour(2560, 1600), 2560, 1600, {3584, 2368}},
        {"a clone over it", neighbour(0, 0, 2560, 1600), 0, 0, {2560, 1600}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OutputModel model = sessionModel(Session::kwin);
        model.outputs = {primaryAt2560x1600(0, 1), c.other};
        model.primary = 0;
        const auto planned = planChange(model, {1280, 1024});
        ASSERT_TRUE(planned);
        EXPECT_EQ(planned->outputs[1].x, c.x);
        EXPECT_EQ(planned->outputs[1].y, c.y);
        EXPECT_EQ(planned->extent, c.extent);
    }
}

// A primary away from the origin, and outputs whose place the session
// reports (xdg-output, an X CRTC) rather than the planner reckoning it.
TEST(OutputPlanner, ReportedSizesAndAPrimaryAwayFromTheOriginAreTakenAsTheyAre) {
    OutputModel model = sessionModel(Session::wlroots);
    Output primary = primaryAt2560x1600(0, 2);
    primary.x = 1024;
    primary.layoutSize = LogicalSize{1280, 800};
    Output left = neighbour(0, 0);
    Output right = neighbour(2304, 100);
    right.layoutSize = LogicalSize{512, 384};
    Output dark = neighbour(2304, 0);
    dark.lit = false;
    model.outputs = {left, primary, right, dark};
    model.primary = 1;

    const auto planned = planChange(model, {1920, 1200});
    ASSERT_TRUE(planned);
    EXPECT_EQ(planned->outputs[0].x, 0);
    EXPECT_EQ(planned->outputs[1].x, 1024);
    EXPECT_EQ(planned->outputs[2].x, 1024 + 960);
    EXPECT_EQ(planned->outputs[2].y, 100);
    EXPECT_EQ(planned->outputs[3].x, 2304) << "a dark output is never moved";
    EXPECT_FALSE(planned->outputs[1].layoutSize) << "reckoned anew from the new mode";
    EXPECT_EQ(planned->extent, (ScreenExtent{1024 + 960 + 512, 768}));
}

TEST(OutputPlanner, ChoosesTheModeAtTheRateInEffectElseTheHighest) {
    OutputModel model = sessionModel(Session::wlroots);
    model.outputs = {primaryAt2560x1600(0, 1)};
    model.primary = 0;
    auto planned = planChange(model, {1920, 1200});
    ASSERT_TRUE(planned);
    EXPECT_EQ(planned->outputs[0].mode, 1u);
    EXPECT_EQ(planned->outputs[0].currentSize, (ScreenSize{1920, 1200}));

    model.outputs[0].currentRefreshMilliHz = 85000;
    planned = planChange(model, {1920, 1200});
    ASSERT_TRUE(planned);
    EXPECT_EQ(planned->outputs[0].mode, 2u);
    EXPECT_EQ(planned->outputs[0].currentRefreshMilliHz, 74934);

    EXPECT_FALSE(planChange(model, {1200, 1920})) << "a compositor's sizes are never turned";
    EXPECT_FALSE(planChange(model, {1366, 768}));
    EXPECT_FALSE(planChange(model, {0, 1200}));
    model.primary.reset();
    EXPECT_FALSE(planChange(model, {1920, 1200}));
}

TEST(OutputPlanner, AnOutputThatTakesAnySizeGetsItAsACustomMode) {
    OutputModel model = sessionModel(Session::wlroots);
    Output primary = neighbour(0, 0, 1280, 1024);
    primary.takesAnySize = true;
    primary.scale = 2;
    model.outputs = {primary, neighbour(640, 0)};
    model.primary = 0;
    const auto planned = planChange(model, {1366, 768});
    ASSERT_TRUE(planned);
    EXPECT_FALSE(planned->outputs[0].mode);
    EXPECT_EQ(planned->outputs[0].currentSize, (ScreenSize{1366, 768}));
    EXPECT_EQ(planned->outputs[1].x, 683);
}

TEST(OutputPlanner, TheScaleStaysWhereTheNewModeTakesItElseTheModesOwn) {
    OutputModel model = sessionModel(Session::mutterLogical);
    Output primary = primaryAt2560x1600(0, 2);
    primary.modes[1].scales = {1, 1.25};
    primary.modes[1].preferredScale = 1.25;
    primary.modes[3].scales = {1, 2};
    primary.modes[3].preferredScale = 1;
    model.outputs = {primary, neighbour(1280, 0)};
    model.primary = 0;

    auto planned = planChange(model, {1920, 1200});
    ASSERT_TRUE(planned);
    EXPECT_EQ(planned->outputs[0].scale, 1.25);
    EXPECT_EQ(planned->outputs[1].x, 1536) << "the neighbour follows the new scale too";

    planned = planChange(model, {1280, 1024});
    ASSERT_TRUE(planned);
    EXPECT_EQ(planned->outputs[0].scale, 2);
    EXPECT_EQ(planned->outputs[1].x, 640);
}

TEST(OutputPlanner, ADarkPrimaryIsLitInItsPlaceAndMovesNoOne) {
    OutputModel model = sessionModel(Session::x11);
    Output primary = primaryAt2560x1600(0, 1);
    primary.lit = false;
    primary.mode.reset();
    primary.currentSize.reset();
    primary.currentRefreshMilliHz = 0;
    model.outputs = {primary, neighbour(0, 0)};
    model.primary = 0;
    const auto planned = planChange(model, {1280, 1024});
    ASSERT_TRUE(planned);
    EXPECT_TRUE(planned->outputs[0].lit);
    EXPECT_EQ(planned->outputs[0].mode, 3u);
    EXPECT_EQ(planned->outputs[1].x, 0);
    EXPECT_EQ(planned->extent, (ScreenExtent{1280, 1024}));
}

} // namespace

namespace {

TEST(OutputPlanner, MirrorsTakeTheSameSizeAtTheirOwnRate) {
    OutputModel model = sessionModel(Session::mutterLogical);
    Output primary = primaryAt2560x1600(0, 1);
    Mirror mirror;
    mirror.modes = {{1920, 1200, 50000, false, {}, 0},
                    {2560, 1600, 50000, false, {}, 0},
                    {1920, 1200, 60000, false, {}, 0}};
    mirror.mode = 1;
    mirror.currentRefreshMilliHz = 50000;
    primary.mirrors = {mirror};
    model.outputs = {primary};
    model.primary = 0;

    const auto planned = planChange(model, {1920, 1200});
    ASSERT_TRUE(planned);
    EXPECT_EQ(planned->outputs[0].mode, 1u);
    ASSERT_EQ(planned->outputs[0].mirrors.size(), 1u);
    EXPECT_EQ(planned->outputs[0].mirrors[0].mode, 0u);
    EXPECT_FALSE(planChange(model, {1280, 1024})) << "the mirror lacks that size";
}

} // namespace
