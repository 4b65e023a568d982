// The settings files on Windows: names outside the code page, links, and the replacement in one
// step.
#include "resolution/fakes/fake_display.h"
#include "resolution/platform/windows/windows_settings_files.h"
#include "resolution/rules/form1.h"
#include "resolution/rules/settings_access.h"
#include "resolution/tests/settings_test_folder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using namespace vorlane::resolution;
namespace fs = std::filesystem;

namespace {

class WindowsSettings : public ::testing::Test {
protected:
    void SetUp() override { folder = testsupport::makeTestFolder("vorlane-win-settings"); }
    void TearDown() override { fs::remove_all(folder); }

    static std::string contentOf(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::size_t entries() const {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
    }

    fs::path folder;
    WindowsSettingsFiles files;
};

TEST_F(WindowsSettings, AFolderNamedOutsideTheCodePageHoldsBothFiles) {
    // The name reaches the file system as UTF-16 from the folder to the file.
    const fs::path programs = folder / L"R\u00e9glages \u20ac \u65e5\u672c";
    fs::create_directory(programs);
    std::ofstream(programs / "fResol.ini", std::ios::binary) << "[Resolution]\r\nX=1024\r\n";
    fakes::FakeDisplay display;
    Form1 form(display, files, programs);
    const std::string wanted = form.settingsPath(wantedSizeFile);
    EXPECT_EQ(form.LitDansFichierIni("Resolution", "X", wanted, ""), "1024");
    const std::string saved = form.settingsPath(savedSizeFile);
    EXPECT_NE(form.EcritDansFichierIni("Resolution", "X", " 800", saved), 0);
    EXPECT_EQ(contentOf(programs / "fResolution.txt"), "[Resolution]\r\nX= 800\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(programs), fs::directory_iterator()), 2)
        << "no temporary file left";
}

TEST_F(WindowsSettings, NamesThatAreNotUtf8AreNeitherReadNorWritten) {
    const std::string broken = (folder / "f").string() + "\xff.ini";
    EXPECT_EQ(files.read(broken).state, FileState::Missing);
    EXPECT_FALSE(files.replace(broken, "x"));
    EXPECT_FALSE(files.replace((folder / "f").string() + std::string(1, '\0') + ".ini", "x"));
    EXPECT_EQ(entries(), 0u);
}

TEST_F(WindowsSettings, ALinkIsNeitherReadThroughNorWrittenThrough) {
    const fs::path target = folder / "private.ini";
    const std::string secret = "[Resolution]\r\nX=640\r\n";
    std::ofstream(target, std::ios::binary) << secret;
    const fs::path link = folder / "fResolution.txt";
    std::error_code error;
    fs::create_symlink(target, link, error);
    if (error)
        GTEST_SKIP() << "no symbolic links here: " << error.message();
    EXPECT_EQ(files.read(link.string()).state, FileState::Unreadable);
    EXPECT_EQ(LitDansFichierIni(files, "Resolution", "X", link.string(), "none"), "none");
    EXPECT_EQ(EcritDansFichierIni(files, "Resolution", "X", " 1024", link.string()), 0);
    EXPECT_EQ(contentOf(target), secret);
    EXPECT_EQ(entries(), 2u);
    // The seam's own replacement takes the link's place, never its target's.
    EXPECT_TRUE(files.replace(link.string(), "[Resolution]\r\nX=1\r\n"));
    EXPECT_FALSE(fs::is_symlink(link));
    EXPECT_EQ(contentOf(target), secret);
}

TEST_F(WindowsSettings, AFolderInTheWayIsNotReplaced) {
    const fs::path inTheWay = folder / "fResolution.txt";
    fs::create_directory(inTheWay);
    EXPECT_EQ(files.read(inTheWay.string()).state, FileState::Unreadable);
    EXPECT_FALSE(files.replace(inTheWay.string(), "x"));
    EXPECT_TRUE(fs::is_directory(inTheWay));
    EXPECT_EQ(entries(), 1u) << "no temporary file left";
    EXPECT_FALSE(files.replace((folder / "missing" / "f.ini").string(), "x"));
}

} // namespace
