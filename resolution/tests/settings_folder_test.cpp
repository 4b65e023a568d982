// The user's settings folder of an installed suite, as the XDG base directories name it.
#include "resolution/rules/settings_folder.h"

#include <gtest/gtest.h>

using namespace vorlane::resolution;

TEST(UserSettingsFolder, XdgConfigHomeWhenAbsoluteElseTheHomesConfigFolder) {
    const struct {
        const char* xdgConfigHome;
        const char* home;
        std::optional<std::filesystem::path> folder;
    } cases[] = {
        {"/tmp/conf", "/home/jean", "/tmp/conf/vorlane"},
        {"", "/home/jean", "/home/jean/.config/vorlane"},
        {"conf", "/home/jean", "/home/jean/.config/vorlane"}, // relative: ignored
        {"", "", std::nullopt},
        {"", "jean", std::nullopt},
        {"/tmp/conf", "", "/tmp/conf/vorlane"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(userSettingsFolder(c.xdgConfigHome, c.home), c.folder)
            << "XDG_CONFIG_HOME=" << c.xdgConfigHome << " HOME=" << c.home;
}
