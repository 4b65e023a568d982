// Where the settings files lie: beside the programs of a suite unpacked into a folder of its own,
// in the user's own configuration folder for a suite installed for the whole machine.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace vorlane::resolution {

// The file an installation puts beside the programs (and an unpacked suite
// never has): its presence sends the settings files to the user's folder.
inline constexpr const char* installedSuiteMarker = "vorlane-installed";

// The user's settings folder: "vorlane" in $XDG_CONFIG_HOME when that is an
// absolute path, else in $HOME/.config; nothing when neither is known.
std::optional<std::filesystem::path> userSettingsFolder(const std::string& xdgConfigHome,
                                                        const std::string& home);

} // namespace vorlane::resolution
