// main() for window tests: one QApplication (offscreen unless told otherwise)
// with a private home, XDG and runtime folders and no session bus, then every
// GoogleTest case.
#include "testing/private_home.h"
#include "testing/session_bus.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Qt's settings and the file dialog's history go into the private
    // config folder, not the real home's.
    vorlane::testing::PrivateHome home;
    vorlane::testing::leaveSessionBuses();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
