// Test helper: Xephyr on a private Xvfb, each started with -displayfd.
#include "resolution/tests/nested_x.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <stdlib.h>
#include <unistd.h>

namespace vorlane::resolution::testing {
namespace {

namespace fs = std::filesystem;

} // namespace

std::optional<std::string> NestedX::missing() {
    if (!vorlane::testing::findOnPath("Xephyr"))
        return "Xephyr is not installed (package xserver-xephyr)";
    if (!vorlane::testing::findOnPath("Xvfb"))
        return "Xvfb is not installed (package xvfb)";
    return std::nullopt;
}

NestedX::NestedX(const std::string& size, int depth) {
    char name[] = "/tmp/vorlane-xephyr-XXXXXX";
    if (!mkdtemp(name))
        throw std::runtime_error("cannot create the nested server's folder");
    folder_ = name;
    try {
        host_ = std::make_unique<vorlane::testing::XServer>(
            std::vector<std::string>{"Xvfb", "-screen", "0", "1600x1200x24", "-nolisten", "tcp",
                                     "-noreset"},
            folder_ + "/xvfb.log");
        // Xephyr finds its host through DISPLAY; the launcher execs, so the
        // process id stays the server's.
        const std::string launcher = folder_ + "/xephyr";
        std::ofstream(launcher) << "#!/bin/sh\nDISPLAY='" << host_->display()
                                << "' exec Xephyr \"$@\"\n";
        fs::permissions(launcher, fs::perms::owner_all);
        nested_ = std::make_unique<vorlane::testing::XServer>(
            std::vector<std::string>{launcher, "-screen", size + "x" + std::to_string(depth),
                                     "-nolisten", "tcp", "-noreset"},
            folder_ + "/xephyr.log");
    } catch (...) {
        std::error_code ignored;
        fs::copy_file(folder_ + "/xephyr.log", vorlane::testing::artifactPath("xephyr-failed.log"),
                      fs::copy_options::overwrite_existing, ignored);
        if (host_)
            host_->stop();
        fs::remove_all(folder_, ignored);
        throw;
    }
}

NestedX::~NestedX() {
    nested_->stop();
    host_->stop();
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

} // namespace vorlane::resolution::testing
