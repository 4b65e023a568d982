// The catalogue's face over any session's outputs: the modes it lists, the size in effect, one
// read per run, and a change handed to the writer.
#include "resolution/fakes/fake_output_layer.h"
#include "resolution/rules/model_display_layer.h"

#include <gtest/gtest.h>

using namespace vorlane::resolution;
using vorlane::resolution::fakes::FakeOutputLayer;

namespace {

Output litOutput(int width, int height, int transform = 0) {
    Output output;
    output.lit = true;
    output.transform = transform;
    output.modes = {{1280, 1024, 60020, true, {}, 0}, {1024, 768, 60004, false, {}, 0}};
    output.mode = 0;
    output.currentSize = ScreenSize{width, height};
    output.currentRefreshMilliHz = 60020;
    return output;
}

struct Layer {
    FakeOutputLayer* fake;
    ModelDisplayLayer display;
};

std::unique_ptr<Layer> layerOver(OutputModel model) {
    auto fake = std::make_unique<FakeOutputLayer>();
    fake->model = std::move(model);
    FakeOutputLayer* seen = fake.get();
    return std::unique_ptr<Layer>(new Layer{seen, ModelDisplayLayer(std::move(fake))});
}

std::vector<DisplayMode> listed(DisplayLayer& display) {
    std::vector<DisplayMode> modes;
    for (int i = 0; auto mode = display.mode(i); ++i)
        modes.push_back(*mode);
    return modes;
}

TEST(ModelDisplayLayer, ListsThePrimarysModesAsTheSessionNamesSizes) {
    OutputModel compositor;
    compositor.outputs = {litOutput(1920, 1080), litOutput(1280, 1024, 1)};
    compositor.primary = 1;
    auto wayland = layerOver(compositor);
    EXPECT_EQ(listed(wayland->display),
              (std::vector<DisplayMode>{{1280, 1024, 24}, {1024, 768, 24}}));
    EXPECT_EQ(wayland->display.currentSize(), (ScreenSize{1280, 1024}));
    EXPECT_EQ(wayland->display.fixedDepth(), 24);

    // An X screen names them as it shows them: turned, every side is swapped.
    OutputModel x11 = compositor;
    x11.sizesTurned = true;
    x11.depth = 16;
    auto screen = layerOver(x11);
    EXPECT_EQ(listed(screen->display),
              (std::vector<DisplayMode>{{1024, 1280, 16}, {768, 1024, 16}}));
    EXPECT_EQ(screen->display.currentSize(), (ScreenSize{1024, 1280}));
    EXPECT_EQ(screen->display.fixedDepth(), 16);
    screen->display.change({768, 1024, 16});
    ASSERT_EQ(screen->fake->applied.size(), 1u);
    EXPECT_EQ(screen->fake->applied[0].outputs[1].mode, 1u);

    // A dark primary has no size in effect; an output that takes any size offers the usual ones.
    OutputModel dark = compositor;
    dark.outputs[1].lit = false;
    EXPECT_EQ(layerOver(dark)->display.currentSize(), std::nullopt);
    OutputModel any = compositor;
    any.outputs[1].modes.clear();
    any.outputs[1].takesAnySize = true;
    const auto anySize = listed(layerOver(any)->display);
    ASSERT_GT(anySize.size(), 2u);
    EXPECT_EQ(anySize.front(), (DisplayMode{1280, 1024, 24}));
}

TEST(ModelDisplayLayer, ReadsTheSessionOncePerRunAndAgainAfterAChange) {
    OutputModel model;
    model.outputs = {litOutput(1280, 1024)};
    model.primary = 0;
    auto layer = layerOver(model);
    EXPECT_TRUE(layer->display.canChangeSize());
    EXPECT_TRUE(layer->display.currentSize());
    EXPECT_EQ(listed(layer->display).size(), 2u);
    layer->display.change({1024, 768, 24});
    EXPECT_EQ(layer->fake->reads, 1);
    EXPECT_EQ(layer->display.lastChange(), ChangeOutcome::Accepted);
    EXPECT_EQ(listed(layer->display).size(), 2u);
    EXPECT_EQ(layer->fake->reads, 2);
}

TEST(ModelDisplayLayer, ChangesEndAsTheWriterSays) {
    OutputModel model;
    model.outputs = {litOutput(1280, 1024)};
    model.primary = 0;
    const struct {
        const char* name;
        std::vector<ApplyResult> results;
        DisplayMode wanted;
        ChangeOutcome outcome;
        std::size_t applied;
    } cases[] = {
        {"accepted", {ApplyResult::Applied}, {1024, 768, 24}, ChangeOutcome::Accepted, 1},
        {"refused", {ApplyResult::Refused}, {1024, 768, 24}, ChangeOutcome::Refused, 1},
        {"stale, then accepted",
         {ApplyResult::Stale, ApplyResult::Applied},
         {1024, 768, 24},
         ChangeOutcome::Accepted,
         2},
        {"stale every time",
         {ApplyResult::Stale, ApplyResult::Stale, ApplyResult::Stale, ApplyResult::Stale},
         {1024, 768, 24},
         ChangeOutcome::Refused,
         3},
        {"no such size", {}, {800, 600, 24}, ChangeOutcome::Refused, 0},
        {"another depth", {}, {1024, 768, 16}, ChangeOutcome::Refused, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto layer = layerOver(model);
        layer->fake->results.assign(c.results.begin(), c.results.end());
        layer->display.change(c.wanted);
        EXPECT_EQ(layer->display.lastChange(), c.outcome);
        EXPECT_EQ(layer->fake->applied.size(), c.applied);
    }

    OutputModel fixed = model;
    fixed.canChangeSize = false;
    auto xwayland = layerOver(fixed);
    EXPECT_FALSE(xwayland->display.canChangeSize());
    xwayland->display.change({1024, 768, 24});
    EXPECT_EQ(xwayland->display.lastChange(), ChangeOutcome::SizesFixed);
    EXPECT_TRUE(xwayland->fake->applied.empty());

    auto unreadable = layerOver(model);
    unreadable->fake->model.reset();
    EXPECT_FALSE(unreadable->display.mode(0));
    EXPECT_FALSE(unreadable->display.currentSize());
    unreadable->display.change({1024, 768, 24});
    EXPECT_EQ(unreadable->display.lastChange(), ChangeOutcome::Refused);
}

TEST(ModelDisplayLayer, ModesAtTheirOwnDepthsAreListedAndChosenByDepth) {
    // A session that lists each size once per depth and switches depth too.
    OutputModel model;
    Output output = litOutput(1280, 1024);
    output.modes = {{1280, 1024, 60000, false, {}, 0, 32},
                    {1024, 768, 60000, false, {}, 0, 32},
                    {1024, 768, 75000, false, {}, 0, 16},
                    {1024, 768, 60000, false, {}, 0, 16}};
    output.currentRefreshMilliHz = 60000;
    model.outputs = {output};
    model.primary = 0;
    model.depth = 32;
    model.depthChanges = true;
    auto layer = layerOver(model);
    EXPECT_EQ(listed(layer->display),
              (std::vector<DisplayMode>{
                  {1280, 1024, 32}, {1024, 768, 32}, {1024, 768, 16}, {1024, 768, 16}}));
    EXPECT_EQ(layer->display.fixedDepth(), std::nullopt);
    layer->display.change({1024, 768, 16});
    EXPECT_EQ(layer->display.lastChange(), ChangeOutcome::Accepted);
    ASSERT_EQ(layer->fake->applied.size(), 1u);
    EXPECT_EQ(layer->fake->applied[0].outputs[0].mode, std::optional<std::size_t>(3))
        << "the 16-bit mode at the rate in effect";
    layer->display.change({1280, 1024, 16});
    EXPECT_EQ(layer->display.lastChange(), ChangeOutcome::Refused) << "no 16-bit mode of that size";
    EXPECT_EQ(layer->fake->applied.size(), 1u);
}

} // namespace
