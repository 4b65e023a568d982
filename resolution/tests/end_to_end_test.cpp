// lumoset and lumora as built, on a real Xorg with the dummy driver, with xdpyinfo as the witness.
#include "resolution/tests/programs_folder.h"
#include "testing/xorg_dummy.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace vorlane::testing;
using vorlane::resolution::testing::ProgramsFolder;
namespace fs = std::filesystem;

namespace {

class OnXorg : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        if (const auto why = XorgDummy::missing())
            GTEST_SKIP() << *why;
        server = std::make_unique<XorgDummy>(GetParam());
        ASSERT_EQ(screenState(server->display()), screen(1280, 1024));
    }

    ScreenState screen(int width, int height) const { return {width, height, GetParam()}; }
    CommandResult run(const char* program) const {
        return programs.run(program, server->displayEnv());
    }

    std::unique_ptr<XorgDummy> server;
    ProgramsFolder programs;
};

TEST_P(OnXorg, LumosetSwitchesAndLumoraSwitchesBack) {
    programs.write("fResol.ini", "[Resolution]\r\nX=1024\r\nY=768\r\n");

    const auto set = run("lumoset");
    EXPECT_EQ(set.exitCode, 0) << set.err;
    EXPECT_EQ(set.err, "");
    EXPECT_EQ(screenState(server->display()), screen(1024, 768));
    EXPECT_EQ(programs.read("fResolution.txt"), "[Resolution]\r\nX= 1280\r\nY= 1024\r\n");

    const auto back = run("lumora");
    EXPECT_EQ(back.exitCode, 0) << back.err;
    EXPECT_EQ(screenState(server->display()), screen(1280, 1024));
    EXPECT_EQ(programs.read("fResol.ini"), "[Resolution]\r\nX=1024\r\nY=768\r\n");
}

TEST_P(OnXorg, SecondSaveWins) {
    programs.write("fResol.ini", "[Resolution]\nX=1024\nY=768\n");
    ASSERT_EQ(run("lumoset").exitCode, 0);
    ASSERT_EQ(run("lumoset").exitCode, 0);
    EXPECT_EQ(programs.read("fResolution.txt"), "[Resolution]\r\nX= 1024\r\nY= 768\r\n");

    programs.write("fResol.ini", "[Resolution]\nX=800\nY=600\n");
    ASSERT_EQ(run("lumoset").exitCode, 0);
    EXPECT_EQ(screenState(server->display()), screen(800, 600));
    ASSERT_EQ(run("lumora").exitCode, 0);
    EXPECT_EQ(screenState(server->display()), screen(1024, 768));
}

// Installed for the machine (the marker beside the programs), both keep
// their files in the user's own folder, made when missing, and name it.
TEST_P(OnXorg, AnInstalledSuiteKeepsTheFilesInTheUsersConfigFolder) {
    programs.write("vorlane-installed", "");
    const fs::path config = programs.path() / "home" / ".config";
    const fs::path folder = config / "vorlane";
    const auto runAs = [&](const char* program, std::vector<std::string> env) {
        env.push_back(server->displayEnv());
        env.push_back("WAYLAND_DISPLAY=");
        return runCommand({(programs.path() / program).string()}, env, std::chrono::seconds(30));
    };
    const std::vector<std::string> home = {"HOME=" + (programs.path() / "home").string(),
                                           "XDG_CONFIG_HOME="};

    const auto none = runAs("lumora", home);
    EXPECT_EQ(none.exitCode, 2) << none.err;
    EXPECT_NE(none.err.find((folder / "fResolution.txt").string()), std::string::npos) << none.err;
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);

    std::ofstream(folder / "fResol.ini") << "[Resolution]\nX=1024\nY=768\n";
    const auto set = runAs("lumoset", home);
    EXPECT_EQ(set.exitCode, 0) << set.err;
    EXPECT_EQ(screenState(server->display()), screen(1024, 768));
    EXPECT_TRUE(fs::exists(folder / "fResolution.txt"));
    EXPECT_FALSE(fs::exists(programs.path() / "fResolution.txt"));

    // XDG_CONFIG_HOME, when set, holds the folder instead.
    const fs::path other = programs.path() / "xdg";
    const auto back = runAs("lumora", {"HOME=/nonexistent", "XDG_CONFIG_HOME=" + other.string()});
    EXPECT_EQ(back.exitCode, 2) << back.err;
    EXPECT_NE(back.err.find((other / "vorlane" / "fResolution.txt").string()), std::string::npos)
        << back.err;
    fs::copy_file(folder / "fResolution.txt", other / "vorlane" / "fResolution.txt");
    EXPECT_EQ(runAs("lumora", {"HOME=/nonexistent", "XDG_CONFIG_HOME=" + other.string()}).exitCode,
              0);
    EXPECT_EQ(screenState(server->display()), screen(1280, 1024));
}

// The X libraries come with the RandR layer's module, gio with GNOME's,
// which an X session never loads; without its module the programs say so
// and change nothing.
TEST_P(OnXorg, TheRandRLayerComesFromItsModuleAndGioNever) {
    programs.write("fResol.ini", "[Resolution]\nX=1024\nY=768\n");
    const auto r = runCommand({(programs.path() / "lumoset").string()},
                              {server->displayEnv(), "WAYLAND_DISPLAY=", "LD_DEBUG=files"},
                              std::chrono::seconds(30));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("x11_display.so"), std::string::npos) << "LD_DEBUG said nothing";
    EXPECT_NE(r.err.find("libXrandr"), std::string::npos);
    EXPECT_EQ(r.err.find("libgio"), std::string::npos);
    EXPECT_EQ(r.err.find("libglib"), std::string::npos);
    EXPECT_EQ(r.err.find("gnome_display.so"), std::string::npos);
    EXPECT_EQ(screenState(server->display()), screen(1024, 768));

    fs::remove(programs.path() / "x11_display.so");
    const auto back = run("lumora");
    EXPECT_EQ(back.exitCode, 6) << back.err;
    EXPECT_NE(back.err.find("x11_display.so est introuvable"), std::string::npos) << back.err;
    EXPECT_EQ(screenState(server->display()), screen(1024, 768));
}

TEST_P(OnXorg, FailuresEndWithTheirStatusAndTheScreenUnchanged) {
    // No fResolution.txt yet: nothing to restore.
    auto r = run("lumora");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("fResolution.txt"), std::string::npos) << r.err;

    // A size the screen does not offer: saved first, then nothing switched.
    programs.write("fResol.ini", "[Resolution]\nX=1600\nY=1200\n");
    r = run("lumoset");
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_NE(r.err.find("1600 x 1200"), std::string::npos) << r.err;
    EXPECT_EQ(programs.read("fResolution.txt"), "[Resolution]\r\nX= 1280\r\nY= 1024\r\n");

    // The size to come back to cannot be saved: the screen is not switched.
    programs.write("fResol.ini", "[Resolution]\nX=800\nY=600\n");
    fs::remove(programs.path() / "fResolution.txt");
    fs::create_directory(programs.path() / "fResolution.txt");
    r = run("lumoset");
    EXPECT_EQ(r.exitCode, 4);
    EXPECT_NE(r.err.find("l'écran n'a pas été changé"), std::string::npos) << r.err;

    EXPECT_EQ(screenState(server->display()), screen(1280, 1024));
}

// fResol.ini and fResolution.txt as Windows tools write them: each read, and
// fResolution.txt rewritten in its own encoding for lumora to read back.
TEST_P(OnXorg, FilesWithByteOrderMarksAndCrLineEnds) {
    const auto utf16 = [](const std::string& text, bool little) {
        std::string bytes = little ? "\xFF\xFE" : "\xFE\xFF";
        for (const char c : text) {
            bytes += little ? c : '\0';
            bytes += little ? '\0' : c;
        }
        return bytes;
    };
    // As lumoset saves a size: a blank before each number.
    const auto saved = [](int x, int y, const char* end) {
        return std::string("[Resolution]") + end + "X= " + std::to_string(x) + end +
               "Y= " + std::to_string(y) + end;
    };
    const struct {
        const char* name;
        std::string (*encode)(const std::string&);
        const char* lineEnd;
    } encodings[] = {
        {"UTF-8 with its mark", [](const std::string& t) { return "\xEF\xBB\xBF" + t; }, "\r\n"},
        {"UTF-16LE with its mark", nullptr, "\r\n"},
        {"UTF-16BE with its mark", nullptr, "\r\n"},
        {"CR line ends", [](const std::string& t) { return t; }, "\r"},
    };
    for (const auto& e : encodings) {
        SCOPED_TRACE(e.name);
        const auto encode = [&](const std::string& text) {
            if (e.encode)
                return e.encode(text);
            return utf16(text, std::string(e.name).find("LE") != std::string::npos);
        };
        // The host's wanted size, and an older saved size written by a Windows tool.
        const std::string wanted = encode("[Resolution]" + std::string(e.lineEnd) + "X=1024" +
                                          e.lineEnd + "Y=768" + e.lineEnd);
        programs.write("fResol.ini", wanted);
        programs.write("fResolution.txt", encode(saved(800, 600, e.lineEnd)));

        const auto set = run("lumoset");
        EXPECT_EQ(set.exitCode, 0) << set.err;
        EXPECT_EQ(screenState(server->display()), screen(1024, 768));
        EXPECT_EQ(programs.read("fResolution.txt"), encode(saved(1280, 1024, e.lineEnd)));
        EXPECT_EQ(programs.read("fResol.ini"), wanted);

        const auto back = run("lumora");
        EXPECT_EQ(back.exitCode, 0) << back.err;
        EXPECT_EQ(screenState(server->display()), screen(1280, 1024));
    }
}

INSTANTIATE_TEST_SUITE_P(Depths, OnXorg, ::testing::Values(16, 24),
                         [](const auto& info) { return "Depth" + std::to_string(info.param); });

TEST(WithoutDisplay, BothEndAtOnceWithTheirStatus) {
    ProgramsFolder programs;
    programs.write("fResol.ini", "[Resolution]\nX=1024\nY=768\n");
    for (const char* display : {"DISPLAY=", "DISPLAY=:65000"}) {
        for (const char* program : {"lumoset", "lumora"}) {
            const auto r = programs.run(program, display);
            EXPECT_EQ(r.exitCode, 1) << program << " " << display;
            EXPECT_NE(r.err.find("Aucun affichage X"), std::string::npos) << r.err;
        }
    }
    EXPECT_FALSE(fs::exists(programs.path() / "fResolution.txt"));
}

} // namespace
