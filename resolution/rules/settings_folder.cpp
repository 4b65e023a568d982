// The user's settings folder, as the XDG base directories name it.
#include "resolution/rules/settings_folder.h"

namespace vorlane::resolution {

std::optional<std::filesystem::path> userSettingsFolder(const std::string& xdgConfigHome,
                                                        const std::string& home) {
    // A relative XDG_CONFIG_HOME is invalid and ignored, as the XDG rules say.
    if (!xdgConfigHome.empty() && xdgConfigHome.front() == '/')
        return std::filesystem::path(xdgConfigHome) / "vorlane";
    if (!home.empty() && home.front() == '/')
        return std::filesystem::path(home) / ".config" / "vorlane";
    return std::nullopt;
}

} // namespace vorlane::resolution
