// lumoset and lumora on the X server of a Wayland session (XWayland, a client of a headless
// weston), reached through DISPLAY alone: they refuse at once, and lumoset saves nothing.
#include "resolution/tests/programs_folder.h"
#include "testing/compositor_folder.h"
#include "testing/weston_session.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace vorlane::testing;
using vorlane::resolution::testing::ProgramsFolder;
namespace fs = std::filesystem;

namespace {

TEST(OnXWayland, BothRefuseWithStatus6AndWriteNothing) {
    if (const auto why = WestonSession::missing())
        GTEST_SKIP() << *why;
    if (!findOnPath("Xwayland"))
        GTEST_SKIP() << "Xwayland is not installed (package xwayland)";
    WestonSession weston;
    // XWayland finds its compositor through the client's environment; the
    // launcher execs, so the process id stays the server's.
    ProgramsFolder programs;
    const fs::path launcher = programs.path() / "xwayland";
    {
        std::ofstream script(launcher);
        script << "#!/bin/sh\n";
        for (const std::string& entry : weston.clientEnv())
            script << "export '" << entry << "'\n";
        script << "exec Xwayland \"$@\"\n";
    }
    fs::permissions(launcher, fs::perms::owner_all);
    XServer xwayland({launcher.string(), "-noreset"}, artifactPath("xwayland.log"));

    programs.write("fResol.ini", "[Resolution]\nX=1024\nY=768\n");
    for (const char* program : {"lumoset", "lumora"}) {
        SCOPED_TRACE(program);
        const auto r =
            runCommand({(programs.path() / program).string()},
                       {xwayland.displayEnv(), "WAYLAND_DISPLAY="}, std::chrono::seconds(30));
        EXPECT_EQ(r.exitCode, 6) << r.err;
        EXPECT_NE(r.err.find("l'écran n'a pas été changé"), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(programs.path() / "fResolution.txt"));
    }
    EXPECT_EQ(programs.read("fResol.ini"), "[Resolution]\nX=1024\nY=768\n");
    xwayland.stop();
}

} // namespace
