// The Wayland display layers in the test's own process, against real compositors.
#include "resolution/displays/mutter_display.h"
#include "resolution/displays/wlr_output_display.h"
#include "resolution/rules/model_display_layer.h"
#include "testing/mutter_session.h"
#include "testing/scoped_environment.h"
#include "testing/sway_session.h"

#include <gtest/gtest.h>
#include <signal.h>

using namespace vorlane::resolution;
using namespace vorlane::testing;

TEST(WlrOutputDisplay, ACompositorThatGoesAwayIsReportedAndNothingIsApplied) {
    if (const auto why = SwaySession::missing())
        GTEST_SKIP() << *why;
    SwaySession sway({.width = 1280, .height = 1024, .scale = 1, .extraConfig = {}});
    int lost = 0;
    std::optional<CompositorLoss> loss;
    auto layer = WlrOutputDisplay::open(WaylandConnection::open(
        [&](CompositorLoss kind) {
            ++lost;
            loss = kind;
        },
        sway.waylandSocket()));
    ASSERT_TRUE(layer);
    auto display = std::make_unique<ModelDisplayLayer>(std::move(layer));
    ASSERT_TRUE(display->mode(0));
    EXPECT_EQ(display->currentSize(), (ScreenSize{1280, 1024}));

    ASSERT_EQ(kill(sway.pid(), SIGKILL), 0);
    ASSERT_TRUE(waitUntil([&] { return !sway.running(); }, std::chrono::seconds(30)));
    display->change({1024, 768, compositorDepth});
    EXPECT_EQ(display->lastChange(), ChangeOutcome::Refused);
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(loss, CompositorLoss::beforeChange) << "the change never reached it";
    // Later calls find the connection gone without reporting it again.
    EXPECT_FALSE(display->mode(0));
    display->change({1024, 768, compositorDepth});
    EXPECT_EQ(lost, 1);
}

// Stopped once it has the change, the compositor cannot answer within the
// deadline; resumed, it applies the change all the same: the loss says so.
TEST(WlrOutputDisplay, ACompositorThatStallsAfterTheChangeIsToldApartFromOneLostBefore) {
    if (const auto why = SwaySession::missing())
        GTEST_SKIP() << *why;
    SwaySession sway({.width = 1280, .height = 1024, .scale = 1, .extraConfig = {}});
    std::vector<CompositorLoss> losses;
    auto layer = WlrOutputDisplay::open(WaylandConnection::open(
        [&](CompositorLoss kind) { losses.push_back(kind); }, sway.waylandSocket()));
    ASSERT_TRUE(layer);
    auto display = std::make_unique<ModelDisplayLayer>(std::move(layer));
    ASSERT_EQ(display->currentSize(), (ScreenSize{1280, 1024}));

    ASSERT_EQ(kill(sway.pid(), SIGSTOP), 0);
    display->change({1024, 768, compositorDepth});
    ASSERT_EQ(kill(sway.pid(), SIGCONT), 0);
    EXPECT_EQ(losses, std::vector{CompositorLoss::afterChange});
    EXPECT_TRUE(waitUntil(
        [&] {
            const auto outputs = sway.outputs();
            return outputs.size() == 1 && outputs[0].width == 1024 && outputs[0].height == 768;
        },
        std::chrono::seconds(10)))
        << "the change reached the compositor and applied once it ran again";
}

TEST(WlrOutputDisplay, NotOfferedWithoutTheInterface) {
    EXPECT_FALSE(WlrOutputDisplay::open(nullptr));
    EXPECT_FALSE(WaylandConnection::open({}, "/nonexistent/wayland-0"));
}

// The nested mutter serves its Wayland socket itself, from the process that
// owns DisplayConfig on its bus: the GNOME layer opens for that process alone.
TEST(MutterDisplay, OpensOnlyForTheCompositorThatOwnsTheBusName) {
    if (const auto why = MutterSession::missing())
        GTEST_SKIP() << *why;
    MutterSession mutter;
    const auto connection = WaylandConnection::open({}, mutter.waylandSocket());
    ASSERT_TRUE(connection);
    EXPECT_EQ(connection->peerPid(), mutter.pid());

    ScopedEnvironment bus({mutter.bus().addressEnv()});
    auto layer = MutterDisplay::open(connection->peerPid());
    ASSERT_TRUE(layer);
    const auto display = std::make_unique<ModelDisplayLayer>(std::move(layer));
    EXPECT_EQ(display->currentSize(), (ScreenSize{2560, 1600}));
    EXPECT_FALSE(MutterDisplay::open(std::nullopt));
    EXPECT_FALSE(MutterDisplay::open(mutter.bus().pid()));
}

// Stopped once it has the layout, mutter cannot answer the call in time;
// resumed, it applies it: the change is unconfirmed, not refused.
TEST(MutterDisplay, ACompositorThatStallsAfterTheChangeLeavesItUnconfirmed) {
    if (const auto why = MutterSession::missing())
        GTEST_SKIP() << *why;
    MutterSession mutter;
    const auto connection = WaylandConnection::open({}, mutter.waylandSocket());
    ASSERT_TRUE(connection);
    ScopedEnvironment bus({mutter.bus().addressEnv()});
    auto layer = MutterDisplay::open(connection->peerPid());
    ASSERT_TRUE(layer);
    ModelDisplayLayer display(std::move(layer));
    ASSERT_EQ(display.currentSize(), (ScreenSize{2560, 1600}));

    ASSERT_EQ(kill(mutter.pid(), SIGSTOP), 0);
    display.change({1024, 768, compositorDepth});
    ASSERT_EQ(kill(mutter.pid(), SIGCONT), 0);
    EXPECT_EQ(display.lastChange(), ChangeOutcome::Unconfirmed);
    EXPECT_TRUE(waitUntil(
        [&] {
            const auto primary = mutter.primaryMonitor();
            return primary && primary->width == 1024 && primary->height == 768;
        },
        std::chrono::seconds(10)));
}
