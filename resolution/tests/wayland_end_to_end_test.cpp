// lumoset and lumora as built, in Wayland sessions: headless sway (wlroots), kwin on a virtual
// output (KDE), nested mutter (GNOME) and weston, which offers no interface to change sizes.
#include "resolution/tests/programs_folder.h"
#include "resolution/tests/stalling_compositor.h"
#include "testing/kwin_session.h"
#include "testing/mutter_session.h"
#include "testing/sway_session.h"
#include "testing/weston_session.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <signal.h>
#include <sstream>

using namespace vorlane::testing;
using vorlane::resolution::testing::ProgramsFolder;
namespace fs = std::filesystem;

namespace vorlane::testing {
std::ostream& operator<<(std::ostream& out, const MutterSession::Monitor& m) {
    return out << m.connector << " " << m.width << "x" << m.height << "@" << m.scale << " at "
               << m.x << "," << m.y << (m.primary ? " primary" : "");
}
} // namespace vorlane::testing

namespace {

CommandResult runIn(const ProgramsFolder& programs, const char* program,
                    std::vector<std::string> env) {
    return runCommand({(programs.path() / program).string()}, env, std::chrono::seconds(60));
}

struct Size {
    int width = 0;
    int height = 0;
    double scale = 1;
    friend bool operator==(const Size&, const Size&) = default;
};

std::ostream& operator<<(std::ostream& out, const Size& s) {
    return out << s.width << "x" << s.height << "@" << s.scale;
}

// What sway itself says of its one output.
Size swayOutput(const SwaySession& sway) {
    const auto outputs = sway.outputs();
    if (outputs.size() != 1 || !outputs[0].active)
        return {};
    return {outputs[0].width, outputs[0].height, outputs[0].scale};
}

// The programs' environment on sway: no X display, no session bus.
std::vector<std::string> swayEnv(const SwaySession& sway) {
    auto e = sway.clientEnv();
    e.push_back("DISPLAY=");
    e.push_back(noSessionBusEnv);
    return e;
}

class OnSway : public ::testing::Test {
protected:
    void SetUp() override {
        if (const auto why = SwaySession::missing())
            GTEST_SKIP() << *why;
    }
    std::vector<std::string> env(const SwaySession& sway) const { return swayEnv(sway); }
    ProgramsFolder programs;
};

TEST_F(OnSway, LumosetSwitchesAndLumoraSwitchesBack) {
    SwaySession sway({.width = 1280, .height = 1024, .scale = 1, .extraConfig = {}});
    programs.write("fResol.ini", "[Resolution]\r\nX=1024\r\nY=768\r\n");

    const auto set = runIn(programs, "lumoset", env(sway));
    EXPECT_EQ(set.exitCode, 0) << set.err;
    EXPECT_EQ(set.err, "");
    EXPECT_EQ(swayOutput(sway), (Size{1024, 768, 1}));
    EXPECT_EQ(programs.read("fResolution.txt"), "[Resolution]\r\nX= 1280\r\nY= 1024\r\n");

    const auto back = runIn(programs, "lumora", env(sway));
    EXPECT_EQ(back.exitCode, 0) << back.err;
    EXPECT_EQ(swayOutput(sway), (Size{1280, 1024, 1}));
    EXPECT_EQ(programs.read("fResol.ini"), "[Resolution]\r\nX=1024\r\nY=768\r\n");
}

TEST_F(OnSway, TheScaleAndTheSecondSaveAreKept) {
    SwaySession sway({.width = 1600, .height = 1200, .scale = 2, .extraConfig = {}});
    programs.write("fResol.ini", "[Resolution]\nX=1280\nY=800\n");
    ASSERT_EQ(runIn(programs, "lumoset", env(sway)).exitCode, 0);
    EXPECT_EQ(swayOutput(sway), (Size{1280, 800, 2}));
    // The second run saves what the first one set.
    programs.write("fResol.ini", "[Resolution]\nX=800\nY=600\n");
    ASSERT_EQ(runIn(programs, "lumoset", env(sway)).exitCode, 0);
    EXPECT_EQ(programs.read("fResolution.txt"), "[Resolution]\r\nX= 1280\r\nY= 800\r\n");
    EXPECT_EQ(swayOutput(sway), (Size{800, 600, 2}));
    ASSERT_EQ(runIn(programs, "lumora", env(sway)).exitCode, 0);
    EXPECT_EQ(swayOutput(sway), (Size{1280, 800, 2}));
}

// Two headless outputs: HEADLESS-1 at the origin changes, HEADLESS-2 (1920 x
// 1080, described first) keeps its size. sway keeps every output where it is
// told, gap or not: one beside HEADLESS-1's right or bottom edge moves with it,
// in sway's logical pixels (the mode turned for 90 degrees, over the scale).
struct TwoOutputsCase {
    const char* name;
    SwaySession::Options primary; // its mode before, scale and rotation
    int width;                    // the new size
    int height;
    int otherX; // HEADLESS-2's place before the change and after it
    int otherY;
    int otherXAfter;
    int otherYAfter;
};

void PrintTo(const TwoOutputsCase& c, std::ostream* out) {
    *out << c.name;
}

class OnSwayWithTwoOutputs : public ::testing::TestWithParam<TwoOutputsCase> {
protected:
    void SetUp() override {
        if (const auto why = SwaySession::missing())
            GTEST_SKIP() << *why;
    }
};

struct Placed {
    std::string name;
    Size size;
    int x = 0;
    int y = 0;
    friend bool operator==(const Placed&, const Placed&) = default;
};

std::ostream& operator<<(std::ostream& out, const Placed& p) {
    return out << p.name << " " << p.size << " at " << p.x << "," << p.y;
}

TEST_P(OnSwayWithTwoOutputs, TheOneAtTheOriginChangesAndTheOtherStaysBesideIt) {
    const TwoOutputsCase c = GetParam();
    SwaySession sway(c.primary);
    ASSERT_EQ(sway.swaymsg({"create_output"}).exitCode, 0);
    ASSERT_EQ(sway.swaymsg({"output", "HEADLESS-1", "pos", "0", "0"}).exitCode, 0);
    ASSERT_EQ(sway.swaymsg({"output", "HEADLESS-2", "mode", "1920x1080", "pos",
                            std::to_string(c.otherX), std::to_string(c.otherY)})
                  .exitCode,
              0);
    const auto outputs = [&] {
        std::vector<Placed> list;
        for (const auto& o : sway.outputs())
            list.push_back({o.name, {o.width, o.height, o.scale}, o.x, o.y});
        std::sort(list.begin(), list.end(),
                  [](const Placed& a, const Placed& b) { return a.name < b.name; });
        return list;
    };
    const Size primaryBefore{c.primary.width, c.primary.height, c.primary.scale};
    const Size primaryAfter{c.width, c.height, c.primary.scale};
    const Size other{1920, 1080, 1};
    using Outputs = std::vector<Placed>;
    const Outputs before{{"HEADLESS-1", primaryBefore, 0, 0},
                         {"HEADLESS-2", other, c.otherX, c.otherY}};
    ASSERT_TRUE(waitUntil([&] { return outputs() == before; }, std::chrono::seconds(30)))
        << ::testing::PrintToString(outputs());

    ProgramsFolder programs;
    programs.write("fResol.ini", "[Resolution]\nX=" + std::to_string(c.width) +
                                     "\nY=" + std::to_string(c.height) + "\n");
    const auto set = runIn(programs, "lumoset", swayEnv(sway));
    EXPECT_EQ(set.exitCode, 0) << set.err;
    EXPECT_EQ(programs.read("fResolution.txt"),
              "[Resolution]\r\nX= " + std::to_string(c.primary.width) +
                  "\r\nY= " + std::to_string(c.primary.height) + "\r\n");
    EXPECT_EQ(outputs(), (Outputs{{"HEADLESS-1", primaryAfter, 0, 0},
                                  {"HEADLESS-2", other, c.otherXAfter, c.otherYAfter}}));

    const auto back = runIn(programs, "lumora", swayEnv(sway));
    EXPECT_EQ(back.exitCode, 0) << back.err;
    EXPECT_EQ(outputs(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, OnSwayWithTwoOutputs,
    ::testing::Values(
        TwoOutputsCase{"RightOfIt", {1280, 1024, 1, {}}, 1024, 768, 1280, 0, 1024, 0},
        TwoOutputsCase{"BelowIt", {1280, 1024, 1, {}}, 1024, 768, 200, 1024, 200, 768},
        // Not touching it: it stays where it is.
        TwoOutputsCase{"AwayFromItsEdge", {1280, 1024, 1, {}}, 1024, 768, 1400, 0, 1400, 0},
        // 2560 x 1600 at scale 2 is 1280 wide in the layout, 1920 x 1200 is 960.
        TwoOutputsCase{"RightOfItAtScale2", {2560, 1600, 2, {}}, 1920, 1200, 1280, 0, 960, 0},
        // Turned a quarter, 1280 x 1024 is 1024 wide, 1024 x 768 is 768.
        TwoOutputsCase{"RightOfItTurned",
                       {1280, 1024, 1, {"output HEADLESS-1 transform 90"}},
                       1024,
                       768,
                       1024,
                       0,
                       768,
                       0}),
    [](const ::testing::TestParamInfo<TwoOutputsCase>& info) {
        return std::string(info.param.name);
    });

// The compositor had the change and then said nothing more: lumoset cannot
// know whether it applied, says so, and has saved the size to come back to.
TEST_F(OnSway, ACompositorThatStallsAfterTheChangeEndsWithStatus9) {
    SwaySession sway({.width = 1280, .height = 1024, .scale = 1, .extraConfig = {}});
    programs.write("fResol.ini", "[Resolution]\nX=1024\nY=768\n");
    vorlane::resolution::testing::StallingCompositor relay(sway.waylandSocket());
    auto e = env(sway);
    for (auto& variable : e) {
        if (variable.starts_with("WAYLAND_DISPLAY="))
            variable = "WAYLAND_DISPLAY=" + relay.socket();
    }
    const auto r = runIn(programs, "lumoset", e);
    EXPECT_TRUE(relay.stalled());
    EXPECT_EQ(r.exitCode, 9) << r.err;
    EXPECT_EQ(r.err, "Le compositeur Wayland a cessé de répondre après avoir reçu la demande : "
                     "la nouvelle taille peut encore s'appliquer.\n");
    EXPECT_EQ(programs.read("fResolution.txt"), "[Resolution]\r\nX= 1280\r\nY= 1024\r\n");
    EXPECT_TRUE(waitUntil(
        [&] {
            return swayOutput(sway) == Size{1024, 768, 1};
        },
        std::chrono::seconds(10)))
        << "the change reached the compositor";

    const auto back = runIn(programs, "lumora", env(sway));
    EXPECT_EQ(back.exitCode, 0) << back.err;
    EXPECT_EQ(swayOutput(sway), (Size{1280, 1024, 1}));
}

TEST_F(OnSway, NeitherGioNorTheXLibrariesNorTheirModulesAreLoaded) {
    SwaySession sway({.width = 1280, .height = 1024, .scale = 1, .extraConfig = {}});
    programs.write("fResol.ini", "[Resolution]\nX=1024\nY=768\n");
    auto e = env(sway);
    e.push_back("LD_DEBUG=files");
    const auto r = runIn(programs, "lumoset", e);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("libwayland-client"), std::string::npos) << "LD_DEBUG said nothing";
    EXPECT_EQ(r.err.find("libgio"), std::string::npos);
    EXPECT_EQ(r.err.find("libglib"), std::string::npos);
    EXPECT_EQ(r.err.find("gnome_display.so"), std::string::npos);
    EXPECT_EQ(r.err.find("x11_display.so"), std::string::npos);
    EXPECT_EQ(r.err.find("libX11"), std::string::npos);
}

TEST_F(OnSway, ASizeNoScreenHasIsRefused) {
    SwaySession sway({.width = 1280, .height = 1024, .scale = 1, .extraConfig = {}});
    programs.write("fResol.ini", "[Resolution]\nX=1234\nY=567\n");
    const auto r = runIn(programs, "lumoset", env(sway));
    EXPECT_EQ(r.exitCode, 3) << r.err;
    EXPECT_NE(r.err.find("1234 x 567"), std::string::npos) << r.err;
    EXPECT_EQ(swayOutput(sway), (Size{1280, 1024, 1}));
}

TEST_F(OnSway, ACompositorThatStopsAnsweringEndsTheRunWithoutAChange) {
    SwaySession sway({.width = 1280, .height = 1024, .scale = 1, .extraConfig = {}});
    programs.write("fResol.ini", "[Resolution]\nX=1024\nY=768\n");
    ASSERT_EQ(kill(sway.pid(), SIGSTOP), 0);
    const auto r = runIn(programs, "lumoset", env(sway));
    ASSERT_EQ(kill(sway.pid(), SIGCONT), 0);
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find("WAYLAND_DISPLAY"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(programs.path() / "fResolution.txt"));
    EXPECT_EQ(swayOutput(sway), (Size{1280, 1024, 1}));
}

TEST(OnKwin, TheOfferedModeIsAppliedAndAnotherSizeRefused) {
    if (const auto why = KwinSession::missing())
        GTEST_SKIP() << *why;
    KwinSession kwin(1280, 1024);
    ProgramsFolder programs;

    programs.write("fResol.ini", "[Resolution]\nX=1280\nY=1024\n");
    auto r = runIn(programs, "lumoset", kwin.clientEnv());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(programs.read("fResolution.txt"), "[Resolution]\r\nX= 1280\r\nY= 1024\r\n");
    r = runIn(programs, "lumora", kwin.clientEnv());
    EXPECT_EQ(r.exitCode, 0) << r.err;

    programs.write("fResol.ini", "[Resolution]\nX=1024\nY=768\n");
    r = runIn(programs, "lumoset", kwin.clientEnv());
    EXPECT_EQ(r.exitCode, 3) << r.err;
    EXPECT_NE(r.err.find("1024 x 768"), std::string::npos) << r.err;
    EXPECT_TRUE(kwin.running());
}

class OnMutter : public ::testing::Test {
protected:
    void SetUp() override {
        if (const auto why = MutterSession::missing())
            GTEST_SKIP() << *why;
        mutter = std::make_unique<MutterSession>();
        ASSERT_EQ(mutter->primaryMonitor(), monitor(2560, 1600, 1));
    }
    MutterSession::Monitor monitor(int width, int height, double scale) const {
        return {"LVDS1", width, height, scale, true};
    }
    std::unique_ptr<MutterSession> mutter;
    ProgramsFolder programs;
};

TEST_F(OnMutter, LumosetSwitchesAndLumoraSwitchesBack) {
    programs.write("fResol.ini", "[Resolution]\nX=1024\nY=768\n");
    const auto set = runIn(programs, "lumoset", mutter->clientEnv());
    EXPECT_EQ(set.exitCode, 0) << set.err;
    EXPECT_EQ(set.err, "");
    EXPECT_EQ(mutter->primaryMonitor(), monitor(1024, 768, 1));
    EXPECT_EQ(programs.read("fResolution.txt"), "[Resolution]\r\nX= 2560\r\nY= 1600\r\n");

    const auto back = runIn(programs, "lumora", mutter->clientEnv());
    EXPECT_EQ(back.exitCode, 0) << back.err;
    EXPECT_EQ(mutter->primaryMonitor(), monitor(2560, 1600, 1));

    programs.write("fResol.ini", "[Resolution]\nX=800\nY=600\n");
    const auto refused = runIn(programs, "lumoset", mutter->clientEnv());
    EXPECT_EQ(refused.exitCode, 3) << refused.err;
    EXPECT_EQ(mutter->primaryMonitor(), monitor(2560, 1600, 1));
}

// gio and glib come with the GNOME layer's module, which only this session
// loads; without the module the programs say so and change nothing.
TEST_F(OnMutter, TheGnomeLayerIsLoadedFromItsModuleBesideThePrograms) {
    programs.write("fResol.ini", "[Resolution]\nX=1024\nY=768\n");
    auto env = mutter->clientEnv();
    env.push_back("LD_DEBUG=files");
    const auto set = runIn(programs, "lumoset", env);
    EXPECT_EQ(set.exitCode, 0) << set.err;
    EXPECT_NE(set.err.find("gnome_display.so"), std::string::npos);
    EXPECT_NE(set.err.find("libgio-2.0.so"), std::string::npos);
    EXPECT_EQ(mutter->primaryMonitor(), monitor(1024, 768, 1));

    fs::remove(programs.path() / "gnome_display.so");
    const auto back = runIn(programs, "lumora", mutter->clientEnv());
    EXPECT_EQ(back.exitCode, 6) << back.err;
    EXPECT_NE(back.err.find("gnome_display.so est introuvable"), std::string::npos) << back.err;
    EXPECT_EQ(mutter->primaryMonitor(), monitor(1024, 768, 1));
}

TEST_F(OnMutter, TheScaleIsKeptOnlyWhereTheNewModeSupportsIt) {
    ASSERT_TRUE(mutter->apply("2560x1600@60.000", 2));
    ASSERT_EQ(mutter->primaryMonitor(), monitor(2560, 1600, 2));
    // 1280 x 1024 offers only scale 1: it takes its preferred scale.
    programs.write("fResol.ini", "[Resolution]\nX=1280\nY=1024\n");
    const auto set = runIn(programs, "lumoset", mutter->clientEnv());
    EXPECT_EQ(set.exitCode, 0) << set.err;
    EXPECT_EQ(mutter->primaryMonitor(), monitor(1280, 1024, 1));
    // 2560 x 1600 supports scale 1: it is kept.
    const auto back = runIn(programs, "lumora", mutter->clientEnv());
    EXPECT_EQ(back.exitCode, 0) << back.err;
    EXPECT_EQ(mutter->primaryMonitor(), monitor(2560, 1600, 1));
}

// Two monitors side by side, both at 2560 x 1600: the primary one alone
// changes, the other stays lit at its mode, since the whole layout goes back.
// mutter takes no gap between them: a monitor beside the primary's right edge
// moves with it, by the primary's width in the layout's own pixels.
struct TwoMonitorsCase {
    const char* name;
    MutterSession::Layout layout;
    bool primaryOnTheLeft;
    double scale; // the primary's, kept by the new mode
    int width;    // the new size
    int height;
    int primaryX; // the layout before the change and after it
    int otherXBefore;
    int otherXAfter;
};

void PrintTo(const TwoMonitorsCase& c, std::ostream* out) {
    *out << c.name;
}

class OnMutterWithTwoMonitors : public ::testing::TestWithParam<TwoMonitorsCase> {};

TEST_P(OnMutterWithTwoMonitors, ThePrimaryOneChangesAndTheOtherStaysBesideIt) {
    if (const auto why = MutterSession::missing())
        GTEST_SKIP() << *why;
    const TwoMonitorsCase c = GetParam();
    MutterSession mutter("2560x1600@60:1920x1200@60:1280x1024@60", "2560x1600x24", 2, c.layout);
    const std::string primary = c.primaryOnTheLeft ? "LVDS1" : "LVDS2",
                      other = c.primaryOnTheLeft ? "LVDS2" : "LVDS1";
    std::ostringstream layout;
    layout << "[(" << c.primaryX << ", 0, " << std::fixed << c.scale << ", 0, true, [('" << primary
           << "', '2560x1600@60.000', {})]), (" << c.otherXBefore << ", 0, 1.0, 0, false, [('"
           << other << "', '2560x1600@60.000', {})])]";
    ASSERT_TRUE(mutter.applyLayout(layout.str())) << layout.str();
    using Monitors = std::vector<MutterSession::Monitor>;
    // In the order of the layout applied, which mutter keeps.
    const auto monitors = [&](int width, int height, int otherX) {
        return Monitors{{primary, width, height, c.scale, true, c.primaryX, 0},
                        {other, 2560, 1600, 1, false, otherX, 0}};
    };
    ASSERT_EQ(mutter.monitors(), monitors(2560, 1600, c.otherXBefore));

    ProgramsFolder programs;
    programs.write("fResol.ini", "[Resolution]\nX=" + std::to_string(c.width) +
                                     "\nY=" + std::to_string(c.height) + "\n");
    const auto set = runIn(programs, "lumoset", mutter.clientEnv());
    EXPECT_EQ(set.exitCode, 0) << set.err;
    EXPECT_EQ(mutter.monitors(), monitors(c.width, c.height, c.otherXAfter));
    const auto back = runIn(programs, "lumora", mutter.clientEnv());
    EXPECT_EQ(back.exitCode, 0) << back.err;
    EXPECT_EQ(mutter.monitors(), monitors(2560, 1600, c.otherXBefore));
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, OnMutterWithTwoMonitors,
    ::testing::Values(
        // The other on the primary's left: nothing of it touches the edges that move.
        TwoMonitorsCase{"PrimaryOnTheRight", MutterSession::Layout::physical, false, 1, 1280, 1024,
                        2560, 0, 0},
        TwoMonitorsCase{"PrimaryOnTheLeft", MutterSession::Layout::physical, true, 1, 1280, 1024, 0,
                        2560, 1280},
        // Places in logical pixels: 2560 x 1600 at scale 2 is 1280 wide, 1920
        // x 1200 at scale 2 is 960.
        TwoMonitorsCase{"PrimaryOnTheLeftInLogicalPixels", MutterSession::Layout::logical, true, 2,
                        1920, 1200, 0, 1280, 960}),
    [](const ::testing::TestParamInfo<TwoMonitorsCase>& info) {
        return std::string(info.param.name);
    });

TEST(OnWeston, BothEndWithStatus6AndWriteNothing) {
    if (const auto why = WestonSession::missing())
        GTEST_SKIP() << *why;
    WestonSession weston;
    ProgramsFolder programs;
    programs.write("fResol.ini", "[Resolution]\nX=1024\nY=768\n");
    for (const char* program : {"lumoset", "lumora"}) {
        const auto r = runIn(programs, program, weston.clientEnv());
        EXPECT_EQ(r.exitCode, 6) << program << ": " << r.err;
        EXPECT_NE(r.err.find("n'offre aucune interface"), std::string::npos) << r.err;
    }
    EXPECT_FALSE(fs::exists(programs.path() / "fResolution.txt"));
    EXPECT_TRUE(weston.running());
}

// weston is the session's compositor, and the session bus is that of another
// session, where a nested mutter answers for org.gnome.Mutter.DisplayConfig:
// that mutter is not the compositor WAYLAND_DISPLAY names, so its monitor is
// not the session's to change.
TEST(OnWeston, AMutterOnTheSessionBusThatIsNotTheCompositorIsLeftAlone) {
    for (const auto& why : {WestonSession::missing(), MutterSession::missing()})
        if (why)
            GTEST_SKIP() << *why;
    WestonSession weston;
    MutterSession mutter;
    const auto before = mutter.primaryMonitor();
    ASSERT_EQ(before, (MutterSession::Monitor{"LVDS1", 2560, 1600, 1, true}));
    std::vector<std::string> env = weston.clientEnv();
    std::replace(env.begin(), env.end(), std::string(noSessionBusEnv), mutter.bus().addressEnv());
    ASSERT_NE(std::find(env.begin(), env.end(), mutter.bus().addressEnv()), env.end());

    ProgramsFolder programs;
    programs.write("fResol.ini", "[Resolution]\nX=1024\nY=768\n");
    const auto set = runIn(programs, "lumoset", env);
    EXPECT_EQ(set.exitCode, 6) << set.err;
    EXPECT_NE(set.err.find("n'offre aucune interface"), std::string::npos) << set.err;
    EXPECT_FALSE(fs::exists(programs.path() / "fResolution.txt"));
    EXPECT_EQ(mutter.primaryMonitor(), before);

    const std::string saved = "[Resolution]\r\nX= 1280\r\nY= 1024\r\n";
    programs.write("fResolution.txt", saved);
    const auto back = runIn(programs, "lumora", env);
    EXPECT_EQ(back.exitCode, 6) << back.err;
    EXPECT_NE(back.err.find("n'offre aucune interface"), std::string::npos) << back.err;
    EXPECT_EQ(mutter.primaryMonitor(), before);
    EXPECT_EQ(programs.read("fResolution.txt"), saved);
    EXPECT_EQ(programs.read("fResol.ini"), "[Resolution]\nX=1024\nY=768\n");
    EXPECT_TRUE(weston.running());
    EXPECT_TRUE(mutter.running());
}

TEST(OnWayland, AnUnreachableCompositorEndsWithStatus1) {
    ProgramsFolder programs;
    programs.write("fResol.ini", "[Resolution]\nX=1024\nY=768\n");
    const fs::path runtime = programs.path() / "run";
    fs::create_directory(runtime);
    fs::permissions(runtime, fs::perms::owner_all);
    for (const char* program : {"lumoset", "lumora"}) {
        const auto r = runIn(programs, program,
                             {"WAYLAND_DISPLAY=" + (runtime / "wayland-none").string(),
                              "XDG_RUNTIME_DIR=" + runtime.string(), "DISPLAY=", noSessionBusEnv});
        EXPECT_EQ(r.exitCode, 1) << program << ": " << r.err;
        EXPECT_NE(r.err.find("WAYLAND_DISPLAY"), std::string::npos) << r.err;
    }
    EXPECT_FALSE(fs::exists(programs.path() / "fResolution.txt"));
}

} // namespace
