// The process helper: exit codes, output, time-outs and stopping by pid.
#include "testing/child_process.h"
#include "testing/compositor_folder.h"
#include "testing/x_display.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <string>

using namespace vorlane::testing;
using namespace std::chrono_literals;

TEST(RunCommand, CollectsOutputAndExitCode) {
    const auto r = runCommand({"sh", "-c", "echo out; echo err >&2; exit 3"});
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(r.out, "out\n");
    EXPECT_EQ(r.err, "err\n");
}

TEST(RunCommand, FeedsInputAndSetsEnvironment) {
    const auto r =
        runCommand({"sh", "-c", "cat; echo \"$GREETING\""}, {"GREETING=bonjour"}, 5s, "ligne\n");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "ligne\nbonjour\n");
}

TEST(RunCommand, KillsACommandPastItsTimeout) {
    // A command that never ends by itself: runCommand returns only if it
    // kills it, and the pid it printed must be gone by then.
    const auto r = runCommand({"sh", "-c", "echo $$; exec sleep infinity"}, {}, 200ms);
    EXPECT_EQ(r.exitCode, -1);
    const pid_t pid = std::stoi(r.out);
    ASSERT_GT(pid, 0);
    EXPECT_NE(kill(pid, 0), 0) << "the command outlived its time-out";
}

TEST(ChildProcess, StopEndsTheProcessByItsPid) {
    pid_t pid;
    {
        ChildProcess child(ProcessOptions({"sleep", "30"}));
        pid = child.pid();
        EXPECT_TRUE(child.running());
    }
    EXPECT_NE(kill(pid, 0), 0) << "the process outlived its owner";
}

TEST(ChildProcess, ReportsTheExitStatus) {
    ChildProcess child(ProcessOptions({"sh", "-c", "exit 7"}));
    const auto status = child.waitFor(5s);
    ASSERT_TRUE(status);
    EXPECT_EQ(ChildProcess::exitCode(*status), 7);
}

TEST(ChildProcess, MissingProgramIsAnError) {
    EXPECT_THROW(ChildProcess(ProcessOptions({"no-such-program-here"})), std::runtime_error);
}

// A compositor started through cleanEnvCommand keeps every settings and cache
// folder in its private home: Mesa's shader cache, for one, falls back on the
// account's home from the password file when XDG_CACHE_HOME is unset.
TEST(CleanEnvCommand, PutsEveryXdgFolderInThePrivateHome) {
    auto argv = cleanEnvCommand("/tmp/fixture/home", "/tmp/fixture/run");
    argv.insert(argv.end(), {"sh", "-c",
                             "echo \"$HOME|$XDG_CONFIG_HOME|$XDG_CACHE_HOME|$XDG_DATA_HOME|"
                             "$XDG_STATE_HOME|$XDG_RUNTIME_DIR|${USER-unset}\"; "
                             "echo \"$MESA_SHADER_CACHE_DIR\""});
    const auto r = runCommand(argv, {"USER=someone", "XDG_CACHE_HOME=/root/.cache"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "/tmp/fixture/home|/tmp/fixture/home/.config|/tmp/fixture/home/.cache|"
                     "/tmp/fixture/home/.local/share|/tmp/fixture/home/.local/state|"
                     "/tmp/fixture/run|unset\n" +
                         artifactPath("mesa-shader-cache") + "\n");
}
