// Test fixture: an Xorg server with the dummy video driver, for real RandR mode switches.
#include "testing/xorg_dummy.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <stdlib.h>
#include <unistd.h>

namespace vorlane::testing {
namespace {

namespace fs = std::filesystem;

const char* const dummyDriver = "/usr/lib/xorg/modules/drivers/dummy_drv.so";

std::string config(int depth, const std::vector<std::string>& modes,
                   const std::vector<std::string>& modelines) {
    std::string list;
    for (const auto& mode : modes)
        list += " \"" + mode + "\"";
    std::string lines;
    for (const auto& line : modelines)
        lines += "    Modeline " + line + "\n";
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
           "    VertRefresh 5.0 - 200.0\n" +
           lines +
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
    if (!findOnPath("Xorg"))
        return "Xorg is not installed (package xserver-xorg-core)";
    if (!fs::exists(dummyDriver))
        return std::string("the dummy video driver is missing (") + dummyDriver +
               ", package xserver-xorg-video-dummy)";
    return std::nullopt;
}

XorgDummy::XorgDummy(int depth, std::vector<std::string> modes,
                     std::vector<std::string> modelines) {
    char name[] = "/tmp/vorlane-xorg-XXXXXX";
    if (!mkdtemp(name))
        throw std::runtime_error("cannot create the Xorg fixture's folder");
    folder_ = name;
    const std::string conf = folder_ + "/xorg.conf";
    std::ofstream(conf) << config(depth, modes, modelines);
    // Xorg takes only a relative -config path from a user other than root:
    // a small launcher runs it from the fixture's folder (and execs, so the
    // process id stays the server's).
    const std::string launcher = folder_ + "/xorg";
    std::ofstream(launcher) << "#!/bin/sh\ncd \"$(dirname \"$0\")\" && exec Xorg \"$@\"\n";
    fs::permissions(launcher, fs::perms::owner_all);
    try {
        server_ = std::make_unique<XServer>(
            std::vector<std::string>{launcher, "-config", "xorg.conf", "-logfile",
                                     folder_ + "/xorg.log", "-noreset", "-nolisten", "tcp"},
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
    // "  dimensions:    1280x1024 pixels (...)" and "  depth of root window:    16 planes"
    ScreenState state;
    const auto after = [&](const char* label) -> const char* {
        const auto at = r.out.find(label);
        return at == std::string::npos ? nullptr : r.out.c_str() + at + std::strlen(label);
    };
    const char* size = after("dimensions:");
    const char* depth = after("depth of root window:");
    if (!size || !depth || std::sscanf(size, " %dx%d pixels", &state.width, &state.height) != 2 ||
        std::sscanf(depth, " %d planes", &state.depth) != 1)
        return std::nullopt;
    return state;
}

} // namespace vorlane::testing
