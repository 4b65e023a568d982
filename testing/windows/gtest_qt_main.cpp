// main() for window tests in the Windows build: one QApplication, offscreen
// unless told otherwise, then every GoogleTest case.
#include <QApplication>
#include <cstdio>
#include <gtest/gtest.h>
#include <windows.h>

int main(int argc, char** argv) {
    // Under Wine, QT_ variables cross over only as WINEQT_...: the offscreen
    // platform is chosen here.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    int status = 0;
    {
        QApplication app(argc, argv);
        status = RUN_ALL_TESTS();
    }
    // Under Wine 8, a process whose pool thread once waited on a condition
    // variable never finishes ExitProcess (the DLLs' detach waits on it): the
    // results are out, so the process ends here without that step.
    std::fflush(nullptr);
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(status));
    return status;
}
