// The demo's private places and the few X actions its steps share.
#include "demo/sandbox.h"

#include "common/twips.h"
#include "testing/session_bus.h"
#include "testing/x_display.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace vorlane::demo {

Sandbox::Sandbox(std::filesystem::path out) : out_(std::move(out)) {
    char scratch[] = "/tmp/vorlane-demo-XXXXXX";
    if (!mkdtemp(scratch))
        throw std::runtime_error("mkdtemp failed");
    root_ = scratch;
    std::filesystem::create_directories(root_ / "home");
    std::filesystem::create_directories(root_ / "runtime");
    std::filesystem::permissions(root_ / "runtime", std::filesystem::perms::owner_all);
}

Sandbox::~Sandbox() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

std::string Sandbox::program(const std::string& name) const {
    return testing::binFolder() + "/" + name;
}

std::vector<std::string> Sandbox::environment() const {
    return {"VORLANE_ROOT=" + root_.string(), "HOME=" + (root_ / "home").string(),
            "XDG_RUNTIME_DIR=" + (root_ / "runtime").string(), "QT_QPA_PLATFORM=xcb",
            testing::noSessionBusEnv};
}

void Sandbox::writeFile(const std::filesystem::path& path, const std::string& text) const {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary);
    file << text;
    if (!file)
        throw std::runtime_error("cannot write " + path.string());
}

unsigned long waitForProgramWindow(const std::string& display, const std::string& namePattern) {
    const auto id = testing::waitForWindow(display, namePattern);
    if (!id)
        throw std::runtime_error("la fenêtre « " + namePattern + " » n'est pas apparue");
    return *id;
}

void xdo(const std::string& display, const std::vector<std::string>& args) {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    // The texts typed are UTF-8; in the C locale of a bare system, xdotool
    // refuses their accented letters.
    const auto r = testing::runCommand(argv, {"DISPLAY=" + display, "LC_ALL=C.UTF-8"},
                                       std::chrono::seconds(10));
    if (r.exitCode != 0)
        throw std::runtime_error("xdotool " + (args.empty() ? "" : args[0]) + " : " + r.err);
}

void clickAtTwips(const std::string& display, unsigned long window, double x, double y,
                  int button) {
    const auto g = testing::windowGeometry(display, window);
    if (!g)
        throw std::runtime_error("window geometry unknown");
    xdo(display, {"mousemove", std::to_string(g->x + twipsToPixels(x)),
                  std::to_string(g->y + twipsToPixels(y)), "click", std::to_string(button)});
}

void screenshot(const Sandbox& sandbox, const std::string& display, unsigned long window,
                const std::string& name) {
    const std::string path = std::filesystem::absolute(sandbox.out() / (name + ".png")).string();
    if (!testing::grabWindow(display, window, path))
        throw std::runtime_error("capture impossible : " + path);
    std::printf("   capture : %s\n", path.c_str());
}

void sleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace vorlane::demo
