// main() for the other tests: no session bus for the test or anything it
// starts (a fixture hands its own), then every GoogleTest case.
#include "testing/session_bus.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    vorlane::testing::leaveSessionBuses();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
