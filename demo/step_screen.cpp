// lumoset then lumora on an Xorg server of the demo's own: the screen size is
// saved and switched, then switched back.
#include "demo/steps.h"
#include "testing/child_process.h"
#include "testing/xorg_dummy.h"

#include <cstdio>
#include <fstream>

namespace vorlane::demo {
namespace {

std::string describe(const std::optional<testing::ScreenState>& s) {
    if (!s)
        return "inconnue";
    return std::to_string(s->width) + " x " + std::to_string(s->height) + ", " +
           std::to_string(s->depth) + " bits";
}

} // namespace

bool runScreenSwitch(Sandbox& sandbox) {
    if (const auto why = testing::XorgDummy::missing()) {
        std::printf("   ignoré : %s\n", why->c_str());
        return true;
    }
    testing::XorgDummy xorg(16);
    // The two programs keep their settings files beside themselves, and load
    // their X screen's layer from there too.
    const auto folder = sandbox.root() / "programmes";
    std::filesystem::create_directories(folder);
    for (const char* program : {"lumoset", "lumora", "x11_display.so"})
        std::filesystem::copy_file(sandbox.program(program), folder / program,
                                   std::filesystem::copy_options::overwrite_existing);
    sandbox.writeFile(folder / "fResol.ini", "[Resolution]\nX=1024\nY=768\n");
    std::printf("   écran au départ : %s\n",
                describe(testing::screenState(xorg.display())).c_str());

    bool ok = true;
    for (const char* program : {"lumoset", "lumora"}) {
        const auto r = testing::runCommand({(folder / program).string()}, {xorg.displayEnv()});
        std::printf("   %s : statut %d, écran : %s\n", program, r.exitCode,
                    describe(testing::screenState(xorg.display())).c_str());
        if (!r.err.empty())
            std::printf("      %s", r.err.c_str());
        ok = ok && r.exitCode == 0;
        if (std::string(program) == "lumoset") {
            std::ifstream saved(folder / "fResolution.txt");
            std::string line, text;
            while (std::getline(saved, line)) {
                if (!line.empty() && line.back() == '\r')
                    line.pop_back(); // the file has Windows line ends
                text += (text.empty() ? "" : " ") + line;
            }
            std::printf("      fResolution.txt : %s\n", text.c_str());
        }
    }
    return ok;
}

} // namespace vorlane::demo
