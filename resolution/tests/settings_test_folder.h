// The platform's settings files for tests, and a private folder to put them in.
#pragma once

#ifdef _WIN32
#include "resolution/platform/windows/windows_settings_files.h"
#else
#include "resolution/platform/posix_settings_files.h"
#endif

#include <filesystem>
#include <random>
#include <string>

namespace vorlane::resolution::testsupport {

#ifdef _WIN32
using PlatformSettingsFiles = WindowsSettingsFiles;
#else
using PlatformSettingsFiles = PosixSettingsFiles;
#endif

// A new, empty folder of this test's own under the system's temporary folder.
inline std::filesystem::path makeTestFolder(const std::string& prefix) {
    std::random_device random;
    for (;;) {
        const auto folder = std::filesystem::temp_directory_path() /
                            (prefix + "-" + std::to_string(random()) + std::to_string(random()));
        if (std::filesystem::create_directory(folder))
            return folder;
    }
}

} // namespace vorlane::resolution::testsupport
