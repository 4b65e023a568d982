// main() for the other tests: a private runtime folder and no session bus for
// the test and anything it starts (a fixture hands its own), then every
// GoogleTest case.
#include "testing/session_bus.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

int main(int argc, char** argv) {
    // Without a runtime folder (root has none) a Qt program the test starts
    // makes /tmp/runtime-<user>, which would stay: a private one, removed at
    // the end.
    const char* tmp = std::getenv("TMPDIR");
    std::string runtime = std::string(tmp && *tmp ? tmp : "/tmp") + "/vorlane-runtime-XXXXXX";
    if (!mkdtemp(runtime.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    vorlane::testing::leaveSessionBuses();
    ::testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    std::error_code ignored;
    std::filesystem::remove_all(runtime, ignored);
    return status;
}
