// Test fixture: an Xorg server with the dummy video driver, for real RandR mode switches.
#include "testing/xorg_dummy.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <stdlib.h>
#include <unistd.h>

namespace vorlane::testing {
namespace {

namespace fs = std::filesystem;

const char* const dummyDriver = "/usr/lib/xorg/modules/drivers/dummy_drv.so";

std::optional<fs::path> onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const fs::path candidate = fs::path(folder) / program;
        if (!folder.empty() && access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return std::nullopt;
}

std::string config(int depth, const std::vector<std::string>& modes) {
    std::string list;
    for (const auto& mode : modes)
        list += " \"" + mode + "\"";
    const std::string d = std::to_string(depth);
    return "Section \"ServerFlags\"\n"
           "    Option \"AutoAddDevices\" \"false\"\n"
           "    Option \"AutoEnableDevices\" \"false\"\n"
           "    Option \"DontVTSwitch\" \"true\"\n"
           "EndSection\n"
           "Section \"Device\"\n"
           "    Identifier \"dummy\"\n"
           "    Driver \"dummy\"\n"
           "    VideoRam 65536\n"
           "EndSection\n"
           "Section \"Monitor\"\n"
           "    Identifier \"mon\"\n"
           "    HorizSync 5.0 - 1000.0\n"
           "    VertRefresh 5.0 - 200.0\n"
           "EndSection\n"
           "Section \"Screen\"\n"
           "    Identifier \"screen\"\n"
           "    Device \"dummy\"\n"
           "    Monitor \"mon\"\n"
           "    DefaultDepth " +
           d +
           "\n"
           "    SubSection \"Display\"\n"
           "        Depth " +
           d +
           "\n"
           "        Modes" +
           list +
           "\n"
           "    EndSubSection\n"
           "EndSection\n";
}

} // namespace

std::optional<std::string> XorgDummy::missing() {
    if (!onPath("Xorg"))
        return "Xorg is not installed (package xserver-xorg-core)";
    if (!fs::exists(dummyDriver))
        return std::string("the dummy video driver is missing (") + dummyDriver +
               ", package xserver-xorg-video-dummy)";
    return std::nullopt;
}

XorgDummy::XorgDummy(int depth, std::vector<std::string> modes) {
    char name[] = "/tmp/vorlane-xorg-XXXXXX";
    if (!mkdtemp(name))
        throw std::runtime_error("cannot create the Xorg fixture's folder");
    folder_ = name;
    const std::string conf = folder_ + "/xorg.conf";
    std::ofstream(conf) << config(depth, modes);
    try {
        server_ = std::make_unique<XServer>(
            std::vector<std::string>{"Xorg", "-config", conf, "-logfile", folder_ + "/xorg.log",
                                     "-noreset", "-nolisten", "tcp"},
            folder_ + "/xorg.out");
    } catch (...) {
        // Keep the logs where a failing run can be examined.
        std::error_code ignored;
        fs::copy_file(folder_ + "/xorg.log", artifactPath("xorg-dummy-failed.log"),
                      fs::copy_options::overwrite_existing, ignored);
        fs::remove_all(folder_, ignored);
        throw;
    }
}

XorgDummy::~XorgDummy() {
    server_->stop();
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

std::optional<ScreenState> screenState(const std::string& display) {
    const auto r = runCommand({"xdpyinfo"}, {"DISPLAY=" + display}, std::chrono::seconds(10));
    if (r.exitCode != 0)
        return std::nullopt;
    std::smatch size, depth;
    static const std::regex sizeLine(R"(dimensions:\s+(\d+)x(\d+) pixels)");
    static const std::regex depthLine(R"(depth of root window:\s+(\d+) planes)");
    if (!std::regex_search(r.out, size, sizeLine) || !std::regex_search(r.out, depth, depthLine))
        return std::nullopt;
    return ScreenState{std::stoi(size[1]), std::stoi(size[2]), std::stoi(depth[1])};
}

} // namespace vorlane::testing
