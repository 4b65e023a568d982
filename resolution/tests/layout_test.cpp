// lumoset and lumora on X servers with several outputs, a size at several refresh rates and a
// rotated output, with xrandr as the witness.
#include "resolution/tests/nested_x.h"
#include "resolution/tests/programs_folder.h"
#include "testing/xorg_dummy.h"

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sstream>

using namespace vorlane::testing;
using namespace vorlane::resolution::testing;

namespace {

struct Placed {
    int width = 0;
    int height = 0;
    int x = 0;
    int y = 0;
    friend bool operator==(const Placed&, const Placed&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Placed& p) {
        return out << p.width << "x" << p.height << "+" << p.x << "+" << p.y;
    }
};

std::string xrandr(const std::string& displayEnv, std::vector<std::string> arguments = {}) {
    arguments.insert(arguments.begin(), "xrandr");
    const auto r = runCommand(arguments, {displayEnv}, std::chrono::seconds(20));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return r.out;
}

// The output's line in xrandr's listing: "DUMMY1 connected 1024x768+1280+0 ...".
std::string outputLine(const std::string& listing, const std::string& output) {
    std::istringstream lines(listing);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.starts_with(output + " "))
            return line;
    }
    return {};
}

// The first word of the output's line that reads as WxH+X+Y.
std::optional<Placed> placeOf(const std::string& displayEnv, const std::string& output) {
    std::istringstream words(outputLine(xrandr(displayEnv), output));
    std::string word;
    while (words >> word) {
        Placed p;
        char end = 0;
        if (std::sscanf(word.c_str(), "%dx%d+%d+%d%c", &p.width, &p.height, &p.x, &p.y, &end) == 4)
            return p;
    }
    return std::nullopt;
}

// The refresh rate in effect on the output: the one xrandr marks with '*'
// among the output's modes.
std::optional<double> rateOf(const std::string& displayEnv, const std::string& output) {
    std::istringstream lines(xrandr(displayEnv));
    std::string line;
    bool inOutput = false;
    while (std::getline(lines, line)) {
        if (!line.starts_with(" ")) {
            inOutput = line.starts_with(output + " ");
            continue;
        }
        if (!inOutput)
            continue;
        std::istringstream words(line);
        std::string word;
        while (words >> word) {
            if (word.find('*') != std::string::npos)
                return std::strtod(word.c_str(), nullptr);
        }
    }
    return std::nullopt;
}

class Layouts : public ::testing::Test {
protected:
    void SetUp() override {
        if (const auto why = XorgDummy::missing())
            GTEST_SKIP() << *why;
    }
    ProgramsFolder programs;
};

TEST_F(Layouts, OutputsBesideThePrimaryFollowItsEdges) {
    XorgDummy server(16);
    const std::string env = server.displayEnv();
    xrandr(env, {"--newmode", "side", "65.00", "1024", "1048", "1184", "1344", "768", "771", "777",
                 "806", "-hsync", "-vsync"});
    const struct {
        const char* output;
        Placed before; // the primary at 1280 x 1024
        Placed after;  // the primary at 800 x 600
    } outputs[] = {
        {"DUMMY1", {1024, 768, 1280, 0}, {1024, 768, 800, 0}},        // beside its right edge
        {"DUMMY2", {1024, 768, 0, 1024}, {1024, 768, 0, 600}},        // below its bottom edge
        {"DUMMY3", {1024, 768, 2400, 1100}, {1024, 768, 2400, 1100}}, // touching nothing
    };
    for (const auto& o : outputs) {
        xrandr(env, {"--addmode", o.output, "side"});
        xrandr(env, {"--output", o.output, "--mode", "side", "--pos",
                     std::to_string(o.before.x) + "x" + std::to_string(o.before.y)});
        ASSERT_EQ(placeOf(env, o.output), o.before) << o.output;
    }
    ASSERT_EQ(placeOf(env, "DUMMY0"), (Placed{1280, 1024, 0, 0}));

    programs.write("fResol.ini", "[Resolution]\nX=800\nY=600\n");
    const auto set = programs.run("lumoset", env);
    EXPECT_EQ(set.exitCode, 0) << set.err;
    EXPECT_EQ(placeOf(env, "DUMMY0"), (Placed{800, 600, 0, 0}));
    for (const auto& o : outputs)
        EXPECT_EQ(placeOf(env, o.output), o.after) << o.output;
    EXPECT_EQ(screenState(server.display()), (ScreenState{3424, 1868, 16}));

    const auto back = programs.run("lumora", env);
    EXPECT_EQ(back.exitCode, 0) << back.err;
    EXPECT_EQ(placeOf(env, "DUMMY0"), (Placed{1280, 1024, 0, 0}));
    for (const auto& o : outputs)
        EXPECT_EQ(placeOf(env, o.output), o.before) << o.output;
    EXPECT_EQ(screenState(server.display()), (ScreenState{3424, 1868, 16}));
}

TEST_F(Layouts, RateInEffectIsKeptElseTheHighestIsTaken) {
    // 1120 x 840 at exactly 60, 75 and 85 Hz (1400 x 1000 dots in all).
    XorgDummy server(16, {"1280x1024", "1120x840_60", "1120x840_75", "1120x840_85", "800x600"},
                     {"\"1120x840_60\" 84.00 1120 1160 1280 1400 840 843 850 1000 -hsync +vsync",
                      "\"1120x840_75\" 105.00 1120 1160 1280 1400 840 843 850 1000 -hsync +vsync",
                      "\"1120x840_85\" 119.00 1120 1160 1280 1400 840 843 850 1000 -hsync +vsync"});
    const std::string env = server.displayEnv();
    programs.write("fResol.ini", "[Resolution]\nX=1120\nY=840\n");
    const struct {
        const char* name;
        const char* mode;
        const char* rate;
        double expected;
    } cases[] = {
        {"from 800 x 600 at 72 Hz, a rate 1120 x 840 lacks", "800x600", "72", 85},
        {"from 1280 x 1024 at 75 Hz", "1280x1024", "75", 75},
        {"from 1280 x 1024 at 60 Hz", "1280x1024", "60", 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        xrandr(env, {"--output", "DUMMY0", "--mode", c.mode, "--rate", c.rate});
        ASSERT_NEAR(rateOf(env, "DUMMY0").value_or(0), std::atof(c.rate), 0.5);
        const auto r = programs.run("lumoset", env);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(placeOf(env, "DUMMY0"), (Placed{1120, 840, 0, 0}));
        EXPECT_NEAR(rateOf(env, "DUMMY0").value_or(0), c.expected, 0.1);
    }
}

TEST(RotatedOutput, SavedSizeAndSwitchAreInTheRotatedSizes) {
    if (const auto why = NestedX::missing())
        GTEST_SKIP() << *why;
    NestedX server("1024x768", 16);
    const std::string env = server.displayEnv();
    ProgramsFolder programs;
    for (const char* rotation : {"left", "right"}) {
        SCOPED_TRACE(rotation);
        xrandr(env, {"--output", "default", "--rotate", "normal", "--mode", "1024x768"});
        xrandr(env, {"--output", "default", "--rotate", rotation});
        ASSERT_EQ(screenState(server.display()), (ScreenState{768, 1024, 16}));
        // 800 x 600 turned on its side.
        programs.write("fResol.ini", "[Resolution]\nX=600\nY=800\n");

        const auto set = programs.run("lumoset", env);
        EXPECT_EQ(set.exitCode, 0) << set.err;
        EXPECT_EQ(programs.read("fResolution.txt"), "[Resolution]\r\nX= 768\r\nY= 1024\r\n");
        EXPECT_EQ(screenState(server.display()), (ScreenState{600, 800, 16}));
        EXPECT_NE(outputLine(xrandr(env), "default").find(std::string("+0+0 ") + rotation),
                  std::string::npos)
            << outputLine(xrandr(env), "default");

        const auto back = programs.run("lumora", env);
        EXPECT_EQ(back.exitCode, 0) << back.err;
        EXPECT_EQ(screenState(server.display()), (ScreenState{768, 1024, 16}));
    }
}

} // namespace
