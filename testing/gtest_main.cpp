// main() for the other tests: a private home, XDG and runtime folders and no
// session bus for the test and anything it starts (a fixture hands its own),
// then every GoogleTest case.
#include "testing/private_home.h"
#include "testing/session_bus.h"

#include <cstdio>
#include <exception>
#include <gtest/gtest.h>
#include <optional>

int main(int argc, char** argv) {
    // Without a runtime folder (root has none) a Qt program the test starts
    // makes /tmp/runtime-<user>, which would stay; without a home of its own
    // a window manager or Qt writes into the real one.
    std::optional<vorlane::testing::PrivateHome> home;
    try {
        home.emplace();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "private home: %s\n", e.what());
        return 1;
    }
    vorlane::testing::leaveSessionBuses();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
