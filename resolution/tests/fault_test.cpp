// lumoset and lumora facing faults on a real Xorg: the server going away, a folder that cannot take
// the saved size, settings files full of garbage.
#include "resolution/tests/dying_display.h"
#include "resolution/tests/programs_folder.h"
#include "resolution/tests/scoped_mount.h"
#include "testing/xorg_dummy.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

using namespace vorlane::testing;
using namespace vorlane::resolution::testing;
namespace fs = std::filesystem;

namespace {

// What the host can log: one line, no control characters.
bool isOnePrintableLine(const std::string& text) {
    if (text.empty() || text.back() != '\n')
        return false;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7f)
            return false;
    }
    return true;
}

const std::string wantedSize = "[Resolution]\nX=1024\nY=768\n";
const std::string oldSaved = "[Resolution]\r\nX=800\r\nY=600\r\n; kept byte for byte\r\n";

class Faults : public ::testing::Test {
protected:
    void SetUp() override {
        if (const auto why = XorgDummy::missing())
            GTEST_SKIP() << *why;
        server = std::make_unique<XorgDummy>(16);
        ASSERT_EQ(screenState(server->display()), screen(1280, 1024));
    }

    static ScreenState screen(int width, int height) { return {width, height, 16}; }
    std::optional<ScreenState> screenNow() const { return screenState(server->display()); }
    CommandResult run(const char* program) const {
        return programs.run(program, server->displayEnv());
    }

    // With the saved size unwritable: lumoset leaves the screen and the old
    // file alone, and lumora can still restore from that file.
    void expectNotSwitchedAndOldFileKept(const std::vector<std::string>& entries) {
        const auto set = run("lumoset");
        EXPECT_EQ(set.exitCode, 4) << set.err;
        EXPECT_NE(set.err.find("l'écran n'a pas été changé"), std::string::npos) << set.err;
        EXPECT_TRUE(isOnePrintableLine(set.err)) << set.err;
        EXPECT_EQ(screenNow(), screen(1280, 1024));
        EXPECT_EQ(programs.read("fResolution.txt"), oldSaved);
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(programs.path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, entries) << "no temporary file left";

        const auto back = run("lumora");
        EXPECT_EQ(back.exitCode, 0) << back.err;
        EXPECT_EQ(screenNow(), screen(800, 600));
    }

    ProgramsFolder programs;
    std::unique_ptr<XorgDummy> server;
};

TEST_F(Faults, ServerGoingAwayEndsWithItsStatus) {
    const int opcode = randrOpcode(server->display());
    ASSERT_GT(opcode, 0);
    const std::string newSaved = "[Resolution]\r\nX= 1280\r\nY= 1024\r\n; kept byte for byte\r\n";
    const struct {
        const char* program;
        int request;
        const std::string& savedAfter;
    } cases[] = {
        {"lumoset", randr::QueryVersion, oldSaved},
        {"lumoset", randr::GetCrtcInfo, oldSaved}, // reading the size in effect, before saving it
        {"lumoset", randr::SetCrtcConfig, newSaved},
        {"lumora", randr::GetScreenResourcesCurrent, oldSaved},
        {"lumora", randr::SetCrtcConfig, oldSaved},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " at RandR request " + std::to_string(c.request));
        programs.write("fResol.ini", wantedSize);
        programs.write("fResolution.txt", oldSaved);
        DyingDisplay dying(server->display(), opcode, c.request);

        const auto r = programs.run(c.program, dying.displayEnv());
        EXPECT_TRUE(dying.killed());
        EXPECT_EQ(r.exitCode, 7) << r.err;
        EXPECT_EQ(r.err, "La connexion à l'affichage X a été perdue.\n");
        EXPECT_EQ(programs.read("fResolution.txt"), c.savedAfter);
        // The server's grab went with the client; nothing was switched.
        EXPECT_EQ(screenNow(), screen(1280, 1024));
    }
}

// Each run reads the screen resources once, and sets the CRTC once.
TEST_F(Faults, EachRunReadsTheScreenResourcesOnce) {
    const int opcode = randrOpcode(server->display());
    ASSERT_GT(opcode, 0);
    programs.write("fResol.ini", wantedSize);
    for (const char* program : {"lumoset", "lumora"}) {
        SCOPED_TRACE(program);
        DyingDisplay relay(server->display(), opcode, -1);
        const auto r = programs.run(program, relay.displayEnv());
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(relay.sent(randr::GetScreenResourcesCurrent), 1);
        EXPECT_EQ(relay.sent(randr::SetCrtcConfig), 1);
    }
    EXPECT_EQ(screenNow(), screen(1280, 1024));
}

TEST_F(Faults, ReadOnlyFolderKeepsScreenAndOldFile) {
    programs.write("fResol.ini", wantedSize);
    programs.write("fResolution.txt", oldSaved);
    // Root writes through permissions: a read-only mount stops everyone.
    std::unique_ptr<ScopedMount> readOnly;
    if (geteuid() == 0) {
        std::string why;
        readOnly = ScopedMount::readOnly(programs.path(), why);
        if (!readOnly)
            GTEST_SKIP() << why;
    } else {
        fs::permissions(programs.path(), fs::perms::owner_write, fs::perm_options::remove);
    }
    expectNotSwitchedAndOldFileKept({"fResol.ini", "fResolution.txt", "gnome_display.so", "lumora",
                                     "lumoset", "x11_display.so"});
    if (!readOnly)
        fs::permissions(programs.path(), fs::perms::owner_write, fs::perm_options::add);
}

TEST_F(Faults, FullDiskKeepsScreenAndOldFile) {
    // Room for both programs, the two modules and a little more, then filled
    // to the last byte.
    const auto programSize = [](const char* name) {
        return fs::file_size(fs::path(binFolder()) / name);
    };
    const std::size_t bytes = programSize("lumoset") + programSize("lumora") +
                              programSize("gnome_display.so") + programSize("x11_display.so") +
                              64 * 1024;
    std::string why;
    const auto disk = ScopedMount::tmpfs(programs.path(), bytes, why);
    if (!disk)
        GTEST_SKIP() << why;
    programs.install();
    programs.write("fResol.ini", wantedSize);
    programs.write("fResolution.txt", oldSaved);
    ASSERT_EQ(programs.read("fResolution.txt"), oldSaved);
    fillUp(programs.path());
    expectNotSwitchedAndOldFileKept({"fResol.ini", "fResolution.txt", "filler", "gnome_display.so",
                                     "lumora", "lumoset", "x11_display.so"});
}

struct GarbageCase {
    const char* name;
    std::optional<std::string> content; // nothing: a FIFO in the file's place
    int status;
    std::optional<ScreenState> switchedTo;
};

std::string randomBytes(std::size_t count) {
    std::mt19937 generator(8);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string bytes(count, '\0');
    for (char& c : bytes)
        c = static_cast<char>(byte(generator));
    return bytes;
}

TEST_F(Faults, GarbageSettingsEndWithTheirStatus) {
    using namespace std::string_literals;
    // Within the 64 KiB bound, all but the rows that cross it.
    const std::string garbage = randomBytes(16 * 1024);
    const std::string longLine(60 * 1024, '8');
    const std::string megabyte(1024 * 1024, '8');
    const ScreenState small = screen(800, 600);
    const GarbageCase cases[] = {
        {"binary garbage", garbage, 2, std::nullopt},
        {"garbage around the keys", garbage + "\n[Resolution]\nX=800\nY=600\n" + garbage, 0, small},
        {"60 KB line before the keys", "[Resolution]\n;" + longLine + "\nX=800\nY=600\n", 0, small},
        {"60 KB value", "[Resolution]\nX=" + longLine + "\nY=600\n", 3, std::nullopt},
        {"1 MB line before the keys", "[Resolution]\n;" + megabyte + "\nX=800\nY=600\n", 2,
         std::nullopt},
        {"1 MB value", "[Resolution]\nX=" + megabyte + "\nY=600\n", 2, std::nullopt},
        {"1 MB without a line end", "[Resolution]" + megabyte, 2, std::nullopt},
        {"10^12", "[Resolution]\nX=1000000000000\nY=1000000000000\n", 3, std::nullopt},
        {"negative", "[Resolution]\nX=-800\nY=-600\n", 3, std::nullopt},
        {"NUL in the value", "[Resolution]\nX=800\0\nY=600\n"s, 3, std::nullopt},
        {"escape sequence in the value", "[Resolution]\nX=\x1b]0;title\a800\r\x1b[2K\nY=600\n", 3,
         std::nullopt},
        {"NUL bytes elsewhere", "\0\0\n[Resolution]\nX=800\nY=600\n\0\0"s, 0, small},
        {"FIFO", std::nullopt, 2, std::nullopt},
    };
    for (const char* program : {"lumoset", "lumora"}) {
        const bool isLumoset = std::string(program) == "lumoset";
        const fs::path file = programs.path() / (isLumoset ? "fResol.ini" : "fResolution.txt");
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(program) + ", " + c.name);
            ASSERT_EQ(runCommand({"xrandr", "-s", "1280x1024"}, {server->displayEnv()}).exitCode,
                      0);
            ASSERT_EQ(screenNow(), screen(1280, 1024));
            fs::remove(programs.path() / "fResol.ini");
            fs::remove(programs.path() / "fResolution.txt");
            if (c.content)
                programs.write(file.filename().c_str(), *c.content);
            else
                ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);

            const auto r = run(program);
            EXPECT_EQ(r.exitCode, c.status) << r.err;
            if (c.status == 0) {
                EXPECT_EQ(r.err, "");
            } else {
                EXPECT_TRUE(isOnePrintableLine(r.err)) << r.err.substr(0, 400);
                EXPECT_TRUE(r.err.ends_with("n'a pas été changé.\n")) << r.err.substr(0, 400);
            }
            EXPECT_EQ(screenNow(), c.switchedTo.value_or(screen(1280, 1024)));
            if (isLumoset) {
                EXPECT_EQ(programs.read("fResolution.txt"),
                          "[Resolution]\r\nX= 1280\r\nY= 1024\r\n");
            }
        }
    }
}

// Links planted in the shared programs' folder, and files past the 64 KiB
// bound: neither program reads through them, copies them or writes there.
TEST_F(Faults, LinksAndOversizeFilesAreUnreadable) {
    // Another user's private file, holding keys that would switch the screen.
    char name[] = "/tmp/vorlane-private-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    const fs::path privateFolder = name;
    // Removed however the test ends, a failed assertion included.
    const std::unique_ptr<const fs::path, void (*)(const fs::path*)> removal(
        &privateFolder, [](const fs::path* folder) {
            std::error_code ignored;
            fs::remove_all(*folder, ignored);
        });
    const fs::path secretFile = privateFolder / "notes.ini";
    const std::string secret = "[Resolution]\nX=800\nY=600\npassword=hunter2\n";
    std::ofstream(secretFile, std::ios::binary) << secret;
    fs::permissions(secretFile, fs::perms::owner_read | fs::perms::owner_write);
    const std::string oversize =
        "[Resolution]\r\nX=800\r\nY=600\r\n;" + std::string(64 * 1024, 'c') + "\r\n";

    enum class Kind { LinkToAnotherFile, LinkLoop, Oversize };
    const struct {
        const char* program;
        const char* file;
        Kind kind;
        int status;
    } cases[] = {
        {"lumoset", "fResolution.txt", Kind::LinkToAnotherFile, 4},
        {"lumoset", "fResolution.txt", Kind::LinkLoop, 4},
        {"lumoset", "fResolution.txt", Kind::Oversize, 4},
        {"lumoset", "fResol.ini", Kind::LinkToAnotherFile, 2},
        {"lumoset", "fResol.ini", Kind::LinkLoop, 2},
        {"lumoset", "fResol.ini", Kind::Oversize, 2},
        {"lumora", "fResolution.txt", Kind::LinkToAnotherFile, 2},
        {"lumora", "fResolution.txt", Kind::LinkLoop, 2},
        {"lumora", "fResolution.txt", Kind::Oversize, 2},
    };
    const char* kinds[] = {"link to another file", "link loop", "oversize file"};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.program) + ", " + c.file + ", " +
                     kinds[static_cast<int>(c.kind)]);
        ASSERT_EQ(runCommand({"xrandr", "-s", "1280x1024"}, {server->displayEnv()}).exitCode, 0);
        fs::remove(programs.path() / "fResol.ini");
        fs::remove(programs.path() / "fResolution.txt");
        programs.write("fResol.ini", "[Resolution]\nX=1024\nY=768\n");
        const fs::path planted = programs.path() / c.file;
        fs::remove(planted);
        switch (c.kind) {
        case Kind::LinkToAnotherFile:
            fs::create_symlink(secretFile, planted);
            break;
        case Kind::LinkLoop:
            fs::create_symlink(planted, planted);
            break;
        case Kind::Oversize:
            programs.write(c.file, oversize);
            break;
        }

        const auto r = run(c.program);
        EXPECT_EQ(r.exitCode, c.status) << r.err;
        EXPECT_TRUE(isOnePrintableLine(r.err)) << r.err;
        EXPECT_NE(r.err.find(c.file), std::string::npos) << r.err;
        EXPECT_TRUE(r.err.ends_with("l'écran n'a pas été changé.\n")) << r.err;
        EXPECT_EQ(screenNow(), screen(1280, 1024));

        // The planted file is as it was, and so is the other user's file.
        if (c.kind == Kind::Oversize) {
            EXPECT_EQ(programs.read(c.file), oversize);
        } else {
            EXPECT_TRUE(fs::is_symlink(planted));
        }
        if (std::string(c.file) != "fResol.ini") {
            EXPECT_EQ(programs.read("fResol.ini"), "[Resolution]\nX=1024\nY=768\n");
        }
        std::ifstream in(secretFile, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), secret);
        EXPECT_EQ(fs::status(secretFile).permissions(),
                  fs::perms::owner_read | fs::perms::owner_write);
        // No regular file of the folder took text from elsewhere.
        for (const auto& entry : fs::directory_iterator(programs.path())) {
            if (!entry.is_symlink() && entry.is_regular_file() &&
                entry.path().filename() != "lumoset" && entry.path().filename() != "lumora") {
                EXPECT_EQ(programs.read(entry.path().filename().c_str()).find("hunter2"),
                          std::string::npos)
                    << entry.path();
            }
        }
    }
}

} // namespace
