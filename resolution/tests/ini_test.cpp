// INI text rules and the settings files on disk: defaults, trimming, replace-or-add, atomic writes.
#include "resolution/ini_text.h"
#include "resolution/settings_file.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace vorlane::resolution;
namespace fs = std::filesystem;

namespace {

struct ReadCase {
    const char* name;
    const char* content;
    const char* section;
    const char* key;
    std::optional<std::string> value;
};

TEST(IniText, ReadsOneKey) {
    const ReadCase cases[] = {
        {"plain", "[Resolution]\nX=1024\nY=768\n", "Resolution", "Y", "768"},
        {"blanks dropped", "[Resolution]\nX=  1024 \t\n", "Resolution", "X", "1024"},
        {"blanks everywhere", "  [ Resolution ]  \n  X  =  7  \n", "Resolution", "X", "7"},
        {"other letter case", "[RESOLUTION]\nx=1024\n", "resolution", "X", "1024"},
        {"empty value", "[Resolution]\nX=\n", "Resolution", "X", ""},
        {"missing key", "[Resolution]\nY=768\n", "Resolution", "X", std::nullopt},
        {"missing section", "X=1\n[Other]\nX=2\n", "Resolution", "X", std::nullopt},
        {"key of another section", "[Other]\nX=1\n[Resolution]\nY=2\n", "Resolution", "X",
         std::nullopt},
        {"commented out", "[Resolution]\n;X=5\n# X=6\n", "Resolution", "X", std::nullopt},
        {"Windows line ends", "[Resolution]\r\nX=1024\r\nY=768\r\n", "Resolution", "X", "1024"},
        {"no final line end", "[Resolution]\nY=768", "Resolution", "Y", "768"},
        {"first occurrence wins", "[Resolution]\nX=1\nX=2\n[Resolution]\nX=3\n", "Resolution", "X",
         "1"},
        {"value holding =", "[Resolution]\nX=a=b\n", "Resolution", "X", "a=b"},
        {"empty text", "", "Resolution", "X", std::nullopt},
        {"names asked with blanks", "[Resolution]\nX=1\n", " Resolution\t", "X ", "1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(iniValue(c.content, c.section, c.key), c.value) << c.name;
}

struct WriteCase {
    const char* name;
    const char* before;
    const char* key;
    const char* value;
    const char* after;
};

TEST(IniText, WritesOneKeyKeepingTheRest) {
    const WriteCase cases[] = {
        {"new text", "", "X", " 1280", "[Resolution]\nX= 1280\n"},
        {"replaced in place", "[Resolution]\nX=1\nY=2\n", "X", " 5", "[Resolution]\nX= 5\nY=2\n"},
        {"other letter case replaced", "[RESOLUTION]\nx = 1\n", "X", "9", "[RESOLUTION]\nX=9\n"},
        {"added at the end of its section", "[Resolution]\nX=1\n\n[Other]\nA=b\n", "Y", "2",
         "[Resolution]\nX=1\nY=2\n\n[Other]\nA=b\n"},
        {"added without a final line end", "[Resolution]\nX=1", "Y", "2",
         "[Resolution]\nX=1\nY=2\n"},
        {"section added after the others", "; host settings\n[Other]\nA=b", "X", "1",
         "; host settings\n[Other]\nA=b\n[Resolution]\nX=1\n"},
        {"Windows line ends followed", "[Resolution]\r\nX=1\r\n", "Y", "2",
         "[Resolution]\r\nX=1\r\nY=2\r\n"},
        {"Windows line end kept on replace", "[Resolution]\r\nX=1\r\n", "X", "3",
         "[Resolution]\r\nX=3\r\n"},
        {"commented key left alone", "[Resolution]\n;X=1\n", "X", "2", "[Resolution]\n;X=1\nX=2\n"},
        // A last line cut after its '\r' is completed, not given a second line end.
        {"key added after a cut line end", "[Resolution]\r\nX=800\r", "Y", "2",
         "[Resolution]\r\nX=800\r\nY=2\r\n"},
        {"section added after a cut line end", "[Other]\r\nA=b\r", "X", "1",
         "[Other]\r\nA=b\r\n[Resolution]\r\nX=1\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(withIniValue(c.before, "Resolution", c.key, c.value), c.after) << c.name;
}

TEST(IniText, RefusesWhatWouldSpillOntoOtherLines) {
    EXPECT_EQ(withIniValue("", "Resolution", "X", "1\n[Other]"), std::nullopt);
    EXPECT_EQ(withIniValue("", "Resolution", "X=Y", "1"), std::nullopt);
    EXPECT_EQ(withIniValue("", "Res]olution", "X", "1"), std::nullopt);
    EXPECT_EQ(withIniValue("", "Resolution", "", "1"), std::nullopt);
}

class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        char name[] = "/tmp/vorlane-ini-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        folder = name;
        file = (folder / "fResolution.txt").string();
    }
    void TearDown() override {
        fs::permissions(folder, fs::perms::owner_all);
        fs::remove_all(folder);
    }
    static std::string contentOf(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static void writeFile(const std::string& path, const std::string& content) {
        std::ofstream(path, std::ios::binary) << content;
    }
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        return names;
    }

    fs::path folder;
    std::string file;
};

TEST_F(SettingsFile, MissingFileGivesTheDefaultCutTo254) {
    EXPECT_EQ(LitDansFichierIni("Resolution", "X", file, ""), "");
    EXPECT_EQ(LitDansFichierIni("Resolution", "X", file, "800"), "800");
    EXPECT_EQ(LitDansFichierIni("Resolution", "X", file, std::string(300, 'd')),
              std::string(254, 'd'));
}

TEST_F(SettingsFile, LongValueReadsBackAsIts254FirstCharacters) {
    const std::string value = std::string(254, 'a') + "bcd";
    writeFile(file, "[Resolution]\nX=" + value + "\n");
    EXPECT_EQ(LitDansFichierIni("Resolution", "X", file, ""), std::string(254, 'a'));
}

TEST_F(SettingsFile, FirstWriteCreatesTheFileAndLaterWritesReplace) {
    EXPECT_NE(EcritDansFichierIni("Resolution", "X", " 1024", file), 0);
    EXPECT_NE(EcritDansFichierIni("Resolution", "Y", " 768", file), 0);
    EXPECT_NE(EcritDansFichierIni("Resolution", "X", " 1280", file), 0);
    EXPECT_EQ(contentOf(file), "[Resolution]\nX= 1280\nY= 768\n");
    EXPECT_EQ(LitDansFichierIni("Resolution", "X", file, ""), "1280");
    EXPECT_EQ(LitDansFichierIni("resolution", "y", file, ""), "768");
    EXPECT_EQ(entries(), std::vector<std::string>{"fResolution.txt"}) << "temporary file left";
}

TEST_F(SettingsFile, SeveralKeysAreWrittenTogetherOrNotAtAll) {
    writeFile(file, "[Resolution]\nY=600\n");
    EXPECT_NE(EcritDansFichierIni("Resolution", {{"X", " 1024"}, {"Y", " 768"}}, file), 0);
    EXPECT_EQ(contentOf(file), "[Resolution]\nY= 768\nX= 1024\n");
    // The second key cannot be stored: the first one is not saved alone.
    EXPECT_EQ(EcritDansFichierIni("Resolution", {{"X", " 1280"}, {"Y", "1\n[Other]"}}, file), 0);
    EXPECT_EQ(contentOf(file), "[Resolution]\nY= 768\nX= 1024\n");
    EXPECT_EQ(entries(), std::vector<std::string>{"fResolution.txt"});
}

TEST_F(SettingsFile, WriteKeepsOtherSectionsAndComments) {
    const std::string before = "; written by the host\r\n[Display]\r\nName=Salle 2\r\n\r\n"
                               "[Resolution]\r\n; size to restore\r\nX=800\r\nY=600\r\n"
                               "[Tail]\r\nZ=1\r\n";
    writeFile(file, before);
    ASSERT_NE(EcritDansFichierIni("Resolution", "X", " 1024", file), 0);
    std::string after = before;
    after.replace(after.find("X=800"), 5, "X= 1024");
    EXPECT_EQ(contentOf(file), after);
}

TEST_F(SettingsFile, KeepsTheModeOfAnExistingFile) {
    writeFile(file, "[Resolution]\nX=1\n");
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_NE(EcritDansFichierIni("Resolution", "X", "2", file), 0);
    EXPECT_EQ(fs::status(file).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(SettingsFile, ReadOnlyFolderFailsAndChangesNothing) {
    const std::string before = "[Resolution]\nX=800\nY=600\n";
    writeFile(file, before);
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read |
                                fs::perms::others_exec);
    // Root writes anywhere: the write is made as an ordinary user instead.
    const uid_t euid = geteuid();
    if (euid == 0) {
        ASSERT_EQ(seteuid(65534), 0);
    }
    const auto result = EcritDansFichierIni("Resolution", "X", " 1024", file);
    if (euid == 0) {
        ASSERT_EQ(seteuid(0), 0);
    }
    EXPECT_EQ(result, 0);
    EXPECT_EQ(contentOf(file), before);
    EXPECT_EQ(entries(), std::vector<std::string>{"fResolution.txt"});
}

TEST_F(SettingsFile, OnlyARegularFileIsReadOrReplaced) {
    // A FIFO would block the reader, /dev/zero would never end.
    ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
    const std::string device = (folder / "device.ini").string();
    fs::create_symlink("/dev/zero", device);
    for (const std::string& path : {file, device}) {
        EXPECT_EQ(LitDansFichierIni("Resolution", "X", path, "none"), "none") << path;
        EXPECT_EQ(EcritDansFichierIni("Resolution", "X", " 1024", path), 0) << path;
    }
    EXPECT_TRUE(fs::is_fifo(file));
    EXPECT_TRUE(fs::is_symlink(device));
    EXPECT_EQ(entries().size(), 2u);
}

TEST_F(SettingsFile, FolderInTheWayFailsAndLeavesNoTemporaryFile) {
    fs::create_directory(file);
    EXPECT_EQ(EcritDansFichierIni("Resolution", "X", " 1024", file), 0);
    EXPECT_EQ(entries(), std::vector<std::string>{"fResolution.txt"});
    EXPECT_EQ(LitDansFichierIni("Resolution", "X", file, "none"), "none");
    EXPECT_EQ(EcritDansFichierIni("Resolution", "X", "1", (folder / "missing/f.ini").string()), 0);
}

} // namespace
