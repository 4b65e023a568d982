// vorlane_demo <out-folder>: runs each program's main job once in a sandbox of
// its own (private X servers, a private CUPS scheduler, the local MTA, a
// temporary VORLANE_ROOT with generated request files and pictures), saves a
// screenshot of each window into the out-folder and prints what happened.
// Everything it starts is stopped by its process id before it ends.
#include "demo/sandbox.h"
#include "demo/steps.h"
#include "testing/private_home.h"
#include "testing/session_bus.h"

#include <QGuiApplication>
#include <cstdio>
#include <exception>
#include <filesystem>

int main(int argc, char** argv) {
    // Only for drawing the sample pictures; the programs get their own display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Nothing it starts may autolaunch a session bus, which would outlive it.
    vorlane::testing::leaveSessionBuses();
    const std::filesystem::path out = argc > 1 ? argv[1] : "build/demo";
    std::filesystem::create_directories(out);
    vorlane::demo::Sandbox sandbox(out);
    // A home, XDG and runtime folders of its own for the demo and the servers
    // it starts (their logs, Qt's runtime folder, which it would otherwise
    // make in /tmp and leave there).
    const vorlane::testing::PrivateHome home;
    QGuiApplication app(argc, argv);

    int failed = 0;
    for (const auto& step : vorlane::demo::steps()) {
        std::printf("\n== %s\n", step.title);
        std::fflush(stdout);
        try {
            if (!step.run(sandbox))
                ++failed;
        } catch (const std::exception& e) {
            std::printf("   ÉCHEC : %s\n", e.what());
            ++failed;
        }
        std::fflush(stdout);
    }
    std::printf("\nCaptures d'écran et message envoyé dans %s\n",
                std::filesystem::absolute(out).c_str());
    std::printf("demo: %d passed, %d failed\n",
                static_cast<int>(vorlane::demo::steps().size()) - failed, failed);
    return failed ? 1 : 0;
}
