// The suite's INI reader and writer against the system's own profile functions, on the same files.
#include "resolution/platform/windows/windows_settings_files.h"
#include "resolution/rules/settings_access.h"
#include "resolution/tests/settings_test_folder.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>
#include <vector>
#include <windows.h>

using namespace vorlane::resolution;
namespace fs = std::filesystem;

namespace {

class ProfilePeer : public ::testing::Test {
protected:
    void SetUp() override { folder = testsupport::makeTestFolder("vorlane-profile"); }
    void TearDown() override { fs::remove_all(folder); }

    // A new name for every file: the system keeps the files it read in a cache.
    std::string newFile(const std::optional<std::string>& content) {
        // Appended: prepending to std::to_string's result makes GCC 12 warn
        // of an overlapping copy that cannot happen.
        std::string name = "f";
        name += std::to_string(++files_);
        name += ".ini";
        const std::string path = (folder / name).string();
        if (content)
            std::ofstream(path, std::ios::binary) << *content;
        return path;
    }
    static std::string contentOf(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // What GetPrivateProfileStringA gives, in the suite's own buffer of 255.
    static std::string systemValue(const std::string& section, const std::string& key,
                                   const std::string& fallback, const std::string& path) {
        char buffer[255] = {};
        GetPrivateProfileStringA(section.c_str(), key.c_str(), fallback.c_str(), buffer,
                                 sizeof buffer, path.c_str());
        return buffer;
    }
    // The key names of a section as the system lists them (a NULL key), in
    // capitals: names are compared without regard to letter case.
    static std::vector<std::string> systemKeys(const std::string& section,
                                               const std::string& path) {
        char buffer[4096] = {};
        const DWORD n = GetPrivateProfileStringA(section.c_str(), nullptr, "", buffer,
                                                 sizeof buffer, path.c_str());
        std::vector<std::string> keys;
        for (DWORD at = 0; at < n && buffer[at];) {
            keys.emplace_back(buffer + at);
            at += static_cast<DWORD>(keys.back().size()) + 1;
            for (char& c : keys.back())
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        return keys;
    }

    fs::path folder;
    WindowsSettingsFiles suite;

private:
    int files_ = 0;
};

struct ReadCase {
    const char* what;
    std::optional<std::string> content; // nothing: no file
    const char* section;
    const char* key;
};

TEST_F(ProfilePeer, BothReadersFindTheSameValues) {
    const std::string plain = "[Resolution]\r\nX=1024\r\nY=768\r\n";
    const std::string duplicate = "[Resolution]\nX=1\n[Other]\nZ=9\n[Resolution]\nX=2\nY=3\n";
    const ReadCase cases[] = {
        {"CR LF", plain, "Resolution", "X"},
        {"LF", "[Resolution]\nX=1024\nY=768\n", "Resolution", "Y"},
        {"lone CR", "[Resolution]\rX=1024\rY=768\r", "Resolution", "Y"},
        {"no line end at the end", "[Resolution]\nX=1024", "Resolution", "X"},
        {"blanks around names and values", "  [Resolution]  \n\t X \t=  1024 \t\n", "Resolution",
         "X"},
        {"blank lines and comments", "\n; X=5\n\n[Resolution]\n\n;X=6\n# c\nX=7\n", "Resolution",
         "X"},
        {"a leading blank as lumoset writes it", "[Resolution]\r\nX= 1280\r\n", "Resolution", "X"},
        {"double quotes", "[Resolution]\nX=\"1024\"\n", "Resolution", "X"},
        {"single quotes", "[Resolution]\nX='1024'\n", "Resolution", "X"},
        {"blanks inside quotes", "[Resolution]\nX=\" 1024 \"\n", "Resolution", "X"},
        {"unmatched quote", "[Resolution]\nX=\"1024\n", "Resolution", "X"},
        {"mixed quotes", "[Resolution]\nX=\"1024'\n", "Resolution", "X"},
        {"quotes inside", "[Resolution]\nX=a\"b\"c\n", "Resolution", "X"},
        {"names in another case", "[RESOLUTION]\nx=1024\n", "resolution", "X"},
        {"missing key", plain, "Resolution", "Z"},
        {"missing section", plain, "Other", "X"},
        {"missing file", std::nullopt, "Resolution", "X"},
        {"empty file", "", "Resolution", "X"},
        {"empty value", "[Resolution]\nX=\nY=768\n", "Resolution", "X"},
        {"key without '='", "[Resolution]\nX\nY=768\n", "Resolution", "X"},
        {"first of two lines of a key", "[Resolution]\nX=1\nX=2\n", "Resolution", "X"},
        {"duplicate section, key in both", duplicate, "Resolution", "X"},
        {"duplicate section, key in the second only", duplicate, "Resolution", "Y"},
        {"text after the section's bracket", "[Resolution] old\nX=1024\n", "Resolution", "X"},
        {"'=' inside the value", "[Resolution]\nX=a=b\n", "Resolution", "X"},
        {"a semicolon after the value", "[Resolution]\nX=1024 ; px\n", "Resolution", "X"},
        {"value of 300 characters", "[Resolution]\nX=" + std::string(300, 'v') + "\n", "Resolution",
         "X"},
        {"a key before any section", "X=1\n[Resolution]\nY=2\n", "Resolution", "X"},
        {"UTF-8 with its mark", "\xEF\xBB\xBF[Resolution]\r\nX=1024\r\n", "Resolution", "X"},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string fallback : {"", "800", "640  "}) {
            const std::string path = newFile(c.content);
            EXPECT_EQ(LitDansFichierIni(suite, c.section, c.key, path, fallback),
                      systemValue(c.section, c.key, fallback, path))
                << "default \"" << fallback << "\"";
        }
    }
}

struct WriteCase {
    const char* what;
    std::optional<std::string> content;                    // nothing: no file
    std::vector<std::pair<std::string, std::string>> keys; // written one after the other
    const char* suiteBytes;  // the file afterwards, from the suite's writer
    const char* systemBytes; // and from WritePrivateProfileStringA
};

// Where the two differ: the system drops the blank that leads a value (as
// lumoset writes them) where the suite keeps it, both reading back without
// it; a key replaced in another letter case keeps the file's spelling there
// and takes the writer's in the suite's file; and the system rewrites a file
// of LF lines with CR LF, where the suite keeps the file's line ends.
TEST_F(ProfilePeer, BothWritersLeaveFilesThatReadTheSame) {
    const WriteCase cases[] = {
        {"new file",
         std::nullopt,
         {{"X", " 1024"}, {"Y", " 768"}},
         "[Resolution]\r\nX= 1024\r\nY= 768\r\n",
         "[Resolution]\r\nX=1024\r\nY=768\r\n"},
        {"empty file",
         "",
         {{"X", "1024"}},
         "[Resolution]\r\nX=1024\r\n",
         "[Resolution]\r\nX=1024\r\n"},
        {"replaced value, CR LF",
         "[Resolution]\r\nX=800\r\nY=600\r\n",
         {{"X", "1024"}},
         "[Resolution]\r\nX=1024\r\nY=600\r\n",
         "[Resolution]\r\nX=1024\r\nY=600\r\n"},
        {"replaced value, LF",
         "[Resolution]\nX=800\nY=600\n",
         {{"Y", "768"}},
         "[Resolution]\nX=800\nY=768\n",
         "[Resolution]\r\nX=800\r\nY=768\r\n"},
        {"added key",
         "[Resolution]\r\nX=800\r\n",
         {{"Y", "768"}},
         "[Resolution]\r\nX=800\r\nY=768\r\n",
         "[Resolution]\r\nX=800\r\nY=768\r\n"},
        {"added section",
         "[Other]\r\nZ=1\r\n",
         {{"X", "1024"}},
         "[Other]\r\nZ=1\r\n[Resolution]\r\nX=1024\r\n",
         "[Other]\r\nZ=1\r\n[Resolution]\r\nX=1024\r\n"},
        {"names in another case",
         "[RESOLUTION]\r\nx=800\r\n",
         {{"X", "1024"}},
         "[RESOLUTION]\r\nX=1024\r\n",
         "[RESOLUTION]\r\nx=1024\r\n"},
        {"blanks around the old line",
         "[Resolution]\r\n  X  =  800  \r\nY=600\r\n",
         {{"X", "1024"}},
         "[Resolution]\r\nX=1024\r\nY=600\r\n",
         "[Resolution]\r\nX=1024\r\nY=600\r\n"},
        {"comments and other sections kept",
         "; host\r\n[Display]\r\nName=Salle 2\r\n[Resolution]\r\n; size\r\nX=800\r\n",
         {{"X", "1024"}, {"Y", "768"}},
         "; host\r\n[Display]\r\nName=Salle 2\r\n[Resolution]\r\n; size\r\nX=1024\r\nY=768\r\n",
         "; host\r\n[Display]\r\nName=Salle 2\r\n[Resolution]\r\n; size\r\nX=1024\r\nY=768\r\n"},
        {"duplicate sections: the first copy takes it",
         "[Resolution]\r\nX=1\r\n[Other]\r\n[Resolution]\r\nY=2\r\n",
         {{"Y", "768"}},
         "[Resolution]\r\nX=1\r\nY=768\r\n[Other]\r\n[Resolution]\r\nY=2\r\n",
         "[Resolution]\r\nX=1\r\nY=768\r\n[Other]\r\n[Resolution]\r\nY=2\r\n"},
        {"quoted old value",
         "[Resolution]\r\nX=\"800\"\r\n",
         {{"X", "1024"}},
         "[Resolution]\r\nX=1024\r\n",
         "[Resolution]\r\nX=1024\r\n"},
    };
    const std::vector<std::string> probes = {"X", "Y", "Z", "Name"};
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string ours = newFile(c.content);
        const std::string theirs = newFile(c.content);
        for (const auto& [key, value] : c.keys) {
            EXPECT_NE(EcritDansFichierIni(suite, "Resolution", key, value, ours), 0);
            EXPECT_NE(WritePrivateProfileStringA("Resolution", key.c_str(), value.c_str(),
                                                 theirs.c_str()),
                      0);
        }
        // Flushes the system's cached copy to its file.
        WritePrivateProfileStringA(nullptr, nullptr, nullptr, theirs.c_str());
        EXPECT_EQ(contentOf(ours), c.suiteBytes);
        EXPECT_EQ(contentOf(theirs), c.systemBytes);
        for (const char* section : {"Resolution", "Other", "Display"}) {
            EXPECT_EQ(systemKeys(section, ours), systemKeys(section, theirs)) << section;
            for (const std::string& key : probes) {
                const std::string value = systemValue(section, key, "~", theirs);
                EXPECT_EQ(systemValue(section, key, "~", ours), value) << section << " " << key;
                EXPECT_EQ(LitDansFichierIni(suite, section, key, theirs, "~"), value)
                    << section << " " << key;
            }
        }
    }
}

} // namespace
