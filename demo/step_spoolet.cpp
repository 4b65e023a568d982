// spoolet: a private scheduler with two printers, one paused with two jobs;
// the tray icon calls the window up, a click on a printer makes it the
// default, and the monitor then shows its status and jobs.
#include "demo/steps.h"
#include "testing/cups_scheduler.h"
#include "testing/tray_host.h"

#include <cstdio>

namespace vorlane::demo {

bool runSpoolet(Sandbox& sandbox) {
    if (!testing::CupsScheduler::installed() || !testing::TrayHost::installed()) {
        std::printf("   ignoré : cupsd, Xvfb, trayer ou xdotool manque\n");
        return true;
    }
    testing::CupsScheduler cups;
    cups.addQueue("Accueil");
    cups.disable("Accueil");
    cups.queueJob("Accueil", "Facture 2026-118\n", "Facture");
    cups.queueJob("Accueil", "Bon de livraison\n", "Livraison");
    cups.addQueue("Atelier");
    std::printf("   imprimantes : Accueil (en pause, 2 travaux), Atelier\n");

    testing::TrayHost tray;
    std::vector<std::string> env = sandbox.environment();
    for (const auto& e : cups.clientEnvironment())
        env.push_back(e);
    env.push_back(tray.displayEnv());
    testing::ProcessOptions options({sandbox.program("spoolet")}, env);
    options.unsetEnv = cups.unsetEnvironment();
    testing::ChildProcess spoolet(options);

    // A right-button press on the icon calls the window up; pressed again
    // if the panel had not passed the first one on yet.
    auto callWindowUp = [&](unsigned long icon) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            tray.press(icon, 3);
            tray.release(icon, 3);
            if (testing::waitForWindow(tray.display(), "^Spoolet\\.$", std::chrono::seconds(3)))
                return;
        }
        throw std::runtime_error("la fenêtre « Spoolet. » n'est pas apparue");
    };

    const auto icon = tray.waitForIcon("spoolet");
    if (!icon) {
        std::printf("   ÉCHEC : pas d'icône dans la zone de notification\n");
        return false;
    }
    std::printf("   icône dans la zone de notification\n");
    callWindowUp(*icon);
    const unsigned long window = waitForProgramWindow(tray.display(), "^Spoolet\\.$");
    sleepMs(300);
    clickAtTwips(tray.display(), window, 1000, 150); // first entry of List1
    sleepMs(1500);
    std::printf("   imprimante par défaut : %s\n", cups.defaultDestination().c_str());

    callWindowUp(*icon);
    sleepMs(700);
    screenshot(sandbox, tray.display(), window, "spoolet");

    // The about window, from the list's menu.
    clickAtTwips(tray.display(), window, 2000, 3000, 3);
    sleepMs(300);
    xdo(tray.display(), {"key", "Down", "Return"});
    const unsigned long about = waitForProgramWindow(tray.display(), "^Bonjour$");
    sleepMs(300);
    screenshot(sandbox, tray.display(), about, "spoolet-a-propos");
    return cups.defaultDestination() == "Accueil" && spoolet.running();
}

} // namespace vorlane::demo
