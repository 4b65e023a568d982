// Test helper: a private folder holding both programs and their settings files.
#pragma once

#include "testing/x_display.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <stdlib.h>
#include <string>

namespace vorlane::resolution::testing {

// A private copy of both programs: they keep their settings files beside
// themselves, and build/bin must stay clean. Removed with everything in it.
class ProgramsFolder {
public:
    ProgramsFolder() {
        char name[] = "/tmp/vorlane-lumo-XXXXXX";
        if (!mkdtemp(name))
            throw std::runtime_error("cannot create a folder for the programs");
        path_ = name;
        install();
    }
    ~ProgramsFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ProgramsFolder(const ProgramsFolder&) = delete;
    ProgramsFolder& operator=(const ProgramsFolder&) = delete;

    // Puts both programs and the layers' modules in the folder (again,
    // after something was mounted on it):
    // linked where the file system allows, copied otherwise.
    void install() const {
        namespace fs = std::filesystem;
        for (const char* program : {"lumoset", "lumora", "gnome_display.so", "x11_display.so"}) {
            const fs::path from = fs::path(vorlane::testing::binFolder()) / program;
            std::error_code linked;
            fs::create_hard_link(from, path_ / program, linked);
            if (linked)
                fs::copy_file(from, path_ / program, fs::copy_options::overwrite_existing);
        }
    }

    vorlane::testing::CommandResult run(const char* program, const std::string& displayEnv) const {
        // An empty WAYLAND_DISPLAY: a run on a test's X server never reaches
        // the compositor of the session the tests were started from.
        return vorlane::testing::runCommand({(path_ / program).string()},
                                            {displayEnv, "WAYLAND_DISPLAY="},
                                            std::chrono::seconds(30));
    }
    void write(const char* file, const std::string& content) const {
        std::ofstream(path_ / file, std::ios::binary) << content;
    }
    std::string read(const char* file) const {
        std::ifstream in(path_ / file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace vorlane::resolution::testing
