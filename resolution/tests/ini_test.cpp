// INI text rules and the settings files on disk: defaults, trimming, replace-or-add, atomic writes.
#include "resolution/fakes/memory_settings_files.h"
#include "resolution/rules/ini_text.h"
#include "resolution/rules/settings_access.h"
#include "resolution/tests/settings_test_folder.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace vorlane::resolution;
using vorlane::resolution::fakes::MemorySettingsFiles;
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
        {"new text", "", "X", " 1280", "[Resolution]\r\nX= 1280\r\n"},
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

// Each row: a file as a host's Windows tools leave it, one read or write
// through the settings access, and what the Windows profile functions give.
struct ProfileCase {
    const char* name;
    std::optional<std::string> before;                        // nothing: no file
    std::optional<std::pair<std::string, std::string>> write; // key and value written first
    const char* key;                                          // then read
    const char* defaultValue;
    std::string read;
    std::optional<std::string> after = {}; // the file after the write
};

TEST(IniText, ReadsAndWritesAsTheWindowsProfileFunctions) {
    const std::string twoCopies =
        "[Resolution]\r\nY=768\r\n[Other]\r\nA=1\r\n[Resolution]\r\nX=1024\r\n";
    using Write = std::pair<std::string, std::string>;
    const ProfileCase cases[] = {
        {"matching double quotes removed", "[Resolution]\r\nX=\"1024\"\r\n", {}, "X", "", "1024"},
        {"matching single quotes removed", "[Resolution]\r\nX='1024'\r\n", {}, "X", "", "1024"},
        {"blanks inside the quotes kept",
         "[Resolution]\r\nX= \" 1024 \" \r\n",
         {},
         "X",
         "",
         " 1024 "},
        {"unmatched quote kept", "[Resolution]\r\nX=\"1024\r\n", {}, "X", "", "\"1024"},
        {"quotes that differ kept", "[Resolution]\r\nX=\"1024'\r\n", {}, "X", "", "\"1024'"},
        {"a lone quote kept", "[Resolution]\r\nX=\"\r\n", {}, "X", "", "\""},
        {"^Z trimmed like a blank", "[Resolution]\r\nX=1024\x1a\r\n\x1a", {}, "X", "", "1024"},
        {"form feed and vertical tab trimmed like blanks",
         "[Resolution]\r\nX=\f\v1024\v\f\r\n",
         {},
         "X",
         "",
         "1024"},
        {"CR CR LF line end trimmed",
         "[Resolution]\r\r\nX=1024\r\r\nY=768\r\r\n",
         {},
         "Y",
         "",
         "768"},
        {"lone CR ends a line", "[Resolution]\rX=1024\rY=768\r", {}, "Y", "", "768"},
        {"lone CR file keeps its line end", "[Resolution]\rX=1024\r", Write{"Y", " 768"}, "Y", "",
         "768", "[Resolution]\rX=1024\rY= 768\r"},
        {"only the first copy of a section searched", twoCopies, {}, "X", "none", "none"},
        {"a key of the second copy written into the first", twoCopies, Write{"X", "800"}, "X", "",
         "800", "[Resolution]\r\nY=768\r\nX=800\r\n[Other]\r\nA=1\r\n[Resolution]\r\nX=1024\r\n"},
        {"default returned without trailing blanks", std::nullopt, {}, "X", "800  ", "800"},
        {"default keeps its leading blanks", "[Resolution]\r\n", {}, "X", " 800 ", " 800"},
        {"new file gets CR LF", std::nullopt, Write{"X", " 1024"}, "X", "", "1024",
         "[Resolution]\r\nX= 1024\r\n"},
        {"LF file keeps LF", "[Resolution]\nX=1\n", Write{"Y", "2"}, "Y", "", "2",
         "[Resolution]\nX=1\nY=2\n"},
    };
    const std::string path = "/programs/fResolution.txt";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemorySettingsFiles files;
        if (c.before)
            files.files[path] = {FileState::Read, *c.before};
        if (c.write) {
            EXPECT_NE(
                EcritDansFichierIni(files, "Resolution", c.write->first, c.write->second, path), 0);
        }
        EXPECT_EQ(LitDansFichierIni(files, "Resolution", c.key, path, c.defaultValue), c.read);
        if (c.after) {
            EXPECT_EQ(files.read(path).bytes, *c.after);
        }
    }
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
        folder = testsupport::makeTestFolder("vorlane-ini");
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
    testsupport::PlatformSettingsFiles files;
};

TEST_F(SettingsFile, MissingFileGivesTheDefaultCutTo254) {
    EXPECT_EQ(LitDansFichierIni(files, "Resolution", "X", file, ""), "");
    EXPECT_EQ(LitDansFichierIni(files, "Resolution", "X", file, "800"), "800");
    EXPECT_EQ(LitDansFichierIni(files, "Resolution", "X", file, std::string(300, 'd')),
              std::string(254, 'd'));
}

TEST_F(SettingsFile, LongValueReadsBackAsIts254FirstCharacters) {
    const std::string value = std::string(254, 'a') + "bcd";
    writeFile(file, "[Resolution]\nX=" + value + "\n");
    EXPECT_EQ(LitDansFichierIni(files, "Resolution", "X", file, ""), std::string(254, 'a'));
}

TEST_F(SettingsFile, FirstWriteCreatesTheFileAndLaterWritesReplace) {
    EXPECT_NE(EcritDansFichierIni(files, "Resolution", "X", " 1024", file), 0);
    EXPECT_NE(EcritDansFichierIni(files, "Resolution", "Y", " 768", file), 0);
    EXPECT_NE(EcritDansFichierIni(files, "Resolution", "X", " 1280", file), 0);
    EXPECT_EQ(contentOf(file), "[Resolution]\r\nX= 1280\r\nY= 768\r\n");
    EXPECT_EQ(LitDansFichierIni(files, "Resolution", "X", file, ""), "1280");
    EXPECT_EQ(LitDansFichierIni(files, "resolution", "y", file, ""), "768");
    EXPECT_EQ(entries(), std::vector<std::string>{"fResolution.txt"}) << "temporary file left";
}

TEST_F(SettingsFile, SeveralKeysAreWrittenTogetherOrNotAtAll) {
    writeFile(file, "[Resolution]\nY=600\n");
    EXPECT_NE(EcritDansFichierIni(files, "Resolution", {{"X", " 1024"}, {"Y", " 768"}}, file), 0);
    EXPECT_EQ(contentOf(file), "[Resolution]\nY= 768\nX= 1024\n");
    // The second key cannot be stored: the first one is not saved alone.
    EXPECT_EQ(EcritDansFichierIni(files, "Resolution", {{"X", " 1280"}, {"Y", "1\n[Other]"}}, file),
              0);
    EXPECT_EQ(contentOf(file), "[Resolution]\nY= 768\nX= 1024\n");
    EXPECT_EQ(entries(), std::vector<std::string>{"fResolution.txt"});
}

TEST_F(SettingsFile, WriteKeepsOtherSectionsAndComments) {
    const std::string before = "; written by the host\r\n[Display]\r\nName=Salle 2\r\n\r\n"
                               "[Resolution]\r\n; size to restore\r\nX=800\r\nY=600\r\n"
                               "[Tail]\r\nZ=1\r\n";
    writeFile(file, before);
    ASSERT_NE(EcritDansFichierIni(files, "Resolution", "X", " 1024", file), 0);
    std::string after = before;
    after.replace(after.find("X=800"), 5, "X= 1024");
    EXPECT_EQ(contentOf(file), after);
}

// Modes, owners, FIFOs and symbolic links: the POSIX file system's own cases.
#ifndef _WIN32
// Readable and searchable by all, writable by no one but root.
void makeReadOnly(const fs::path& folder) {
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read |
                                fs::perms::others_exec);
}

// Root writes anywhere: a write that the folder's mode must decide is made
// as an ordinary user instead.
std::int32_t asOrdinaryUser(const std::function<std::int32_t()>& write) {
    const bool root = geteuid() == 0;
    if (root && seteuid(65534) != 0) {
        ADD_FAILURE() << "cannot act as nobody";
        return -1;
    }
    const std::int32_t result = write();
    if (root && seteuid(0) != 0)
        ADD_FAILURE() << "cannot act as root again";
    return result;
}

TEST_F(SettingsFile, RewriteGetsMode0644LessTheUmaskWhateverTheOldModeWas) {
    writeFile(file, "[Resolution]\nX=1\n");
    // A mode the old file had must not pass on: not wider, nor narrower.
    int value = 1;
    for (const auto oldMode : {fs::perms::all, fs::perms::owner_read | fs::perms::owner_write}) {
        for (const mode_t mask : {022, 077}) {
            fs::permissions(file, oldMode);
            const mode_t before = umask(mask);
            // A new value each time: a file that already holds it is not rewritten.
            const auto written =
                EcritDansFichierIni(files, "Resolution", "X", std::to_string(++value), file);
            umask(before);
            ASSERT_NE(written, 0);
            EXPECT_EQ(static_cast<mode_t>(fs::status(file).permissions()), 0644 & ~mask)
                << "umask " << mask;
        }
    }
}

TEST_F(SettingsFile, AFileThatAlreadyHoldsTheValuesIsKeptAsItIs) {
    const std::string saved = "[Resolution]\r\nX= 1280\r\nY= 1024\r\n";
    writeFile(file, saved);
    struct stat before {};
    ASSERT_EQ(stat(file.c_str(), &before), 0);
    // Kept even where nothing could be written: there is nothing to write.
    makeReadOnly(folder);
    const auto same = asOrdinaryUser([&] {
        return EcritDansFichierIni(files, "Resolution", {{"X", " 1280"}, {"Y", " 1024"}}, file);
    });
    EXPECT_NE(same, 0);
    struct stat after {};
    ASSERT_EQ(stat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "rewritten";
    EXPECT_EQ(contentOf(file), saved);

    // One byte of difference, a blank, is a change and is written.
    fs::permissions(folder, fs::perms::owner_all);
    ASSERT_NE(EcritDansFichierIni(files, "Resolution", {{"X", "1280"}, {"Y", " 1024"}}, file), 0);
    ASSERT_EQ(stat(file.c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino);
    EXPECT_EQ(contentOf(file), "[Resolution]\r\nX=1280\r\nY= 1024\r\n");
}

TEST_F(SettingsFile, ReadOnlyFolderFailsAndChangesNothing) {
    const std::string before = "[Resolution]\nX=800\nY=600\n";
    writeFile(file, before);
    makeReadOnly(folder);
    const auto result = asOrdinaryUser(
        [&] { return EcritDansFichierIni(files, "Resolution", "X", " 1024", file); });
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
        EXPECT_EQ(LitDansFichierIni(files, "Resolution", "X", path, "none"), "none") << path;
        EXPECT_EQ(EcritDansFichierIni(files, "Resolution", "X", " 1024", path), 0) << path;
    }
    EXPECT_TRUE(fs::is_fifo(file));
    EXPECT_TRUE(fs::is_symlink(device));
    EXPECT_EQ(entries().size(), 2u);
}

TEST_F(SettingsFile, LinksAreNeitherFollowedNorReplaced) {
    // Someone else's private file, and links planted in its place.
    const std::string secret = "[Resolution]\nX=640\nY=480\npassword=hunter2\n";
    const fs::path target = folder / "private.ini";
    writeFile(target, secret);
    const struct {
        const char* name;
        fs::path pointsTo;
    } links[] = {
        {"link to another file", target},
        {"link loop", folder / "fResolution.txt"},
        {"dangling link", folder / "nowhere" / "created.ini"},
    };
    for (const auto& link : links) {
        SCOPED_TRACE(link.name);
        fs::remove(file);
        fs::create_symlink(link.pointsTo, file);
        EXPECT_EQ(LitDansFichierIni(files, "Resolution", "X", file, "none"), "none");
        EXPECT_EQ(EcritDansFichierIni(files, "Resolution", {{"X", " 1024"}, {"Y", " 768"}}, file),
                  0);
        EXPECT_TRUE(fs::is_symlink(file));
        EXPECT_EQ(fs::read_symlink(file), link.pointsTo);
        EXPECT_EQ(contentOf(target.string()), secret);
        EXPECT_FALSE(fs::exists(folder / "nowhere"));
        EXPECT_EQ(entries().size(), 2u) << "no temporary file left";
    }
}

#endif

TEST_F(SettingsFile, FilesOver64KiBAreUnreadable) {
    const std::string keys = "[Resolution]\r\nX=1024\r\nY=768\r\n";
    const std::string atTheBound = keys + ";" + std::string(64 * 1024 - keys.size() - 1, 'c');
    ASSERT_EQ(atTheBound.size(), 64u * 1024);
    writeFile(file, atTheBound);
    EXPECT_EQ(LitDansFichierIni(files, "Resolution", "X", file, "none"), "1024");
    // Nor does a write make a file its reader would refuse.
    EXPECT_EQ(EcritDansFichierIni(files, "Resolution", "X", " 1280", file), 0);
    EXPECT_EQ(contentOf(file), atTheBound);

    const std::string overTheBound = atTheBound + "c";
    writeFile(file, overTheBound);
    EXPECT_EQ(LitDansFichierIni(files, "Resolution", "X", file, "none"), "none");
    EXPECT_EQ(EcritDansFichierIni(files, "Resolution", "X", " 1280", file), 0);
    EXPECT_EQ(contentOf(file), overTheBound);
    EXPECT_EQ(entries(), std::vector<std::string>{"fResolution.txt"});
}

TEST_F(SettingsFile, FolderInTheWayFailsAndLeavesNoTemporaryFile) {
    fs::create_directory(file);
    EXPECT_EQ(EcritDansFichierIni(files, "Resolution", "X", " 1024", file), 0);
    EXPECT_EQ(entries(), std::vector<std::string>{"fResolution.txt"});
    EXPECT_EQ(LitDansFichierIni(files, "Resolution", "X", file, "none"), "none");
    EXPECT_EQ(
        EcritDansFichierIni(files, "Resolution", "X", "1", (folder / "missing/f.ini").string()), 0);
}

} // namespace
