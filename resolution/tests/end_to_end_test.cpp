// lumoset and lumora as built, on a real Xorg with the dummy driver, with xdpyinfo as the witness.
#include "testing/xorg_dummy.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <poll.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

using namespace vorlane::testing;
namespace fs = std::filesystem;

namespace {

// A private copy of both programs: they keep their settings files beside
// themselves, and build/bin must stay clean.
class ProgramsFolder {
public:
    ProgramsFolder() {
        char name[] = "/tmp/vorlane-lumo-XXXXXX";
        if (!mkdtemp(name))
            throw std::runtime_error("cannot create a folder for the programs");
        path_ = name;
        for (const char* program : {"lumoset", "lumora"}) {
            std::error_code linked;
            fs::create_hard_link(fs::path(binFolder()) / program, path_ / program, linked);
            if (linked)
                fs::copy_file(fs::path(binFolder()) / program, path_ / program);
        }
    }
    ~ProgramsFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }

    CommandResult run(const char* program, const std::string& displayEnv) const {
        return runCommand({(path_ / program).string()}, {displayEnv}, std::chrono::seconds(30));
    }
    void write(const char* file, const std::string& content) const {
        std::ofstream(path_ / file, std::ios::binary) << content;
    }
    std::string read(const char* file) const {
        std::ifstream in(path_ / file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// A display that dies in the middle of a run: relays one client to the real
// server and drops both ends when the client sends the RandR request with the
// given minor opcode, as a server that crashes at that moment would.
class DyingDisplay {
public:
    DyingDisplay(const std::string& serverDisplay, int randrOpcode, int killAtMinor)
        : upstream_("/tmp/.X11-unix/X" + serverDisplay.substr(1)), randrOpcode_(randrOpcode),
          killAtMinor_(killAtMinor) {
        // An abstract socket, which the X library tries first: no file to clean up.
        for (int number = 6100; number < 6400 && listener_ < 0; ++number) {
            const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            const std::string name = "/tmp/.X11-unix/X" + std::to_string(number);
            std::memcpy(address.sun_path + 1, name.data(), name.size());
            const auto length =
                static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
            if (bind(fd, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
                listen(fd, 4) == 0) {
                listener_ = fd;
                display_ = ":" + std::to_string(number);
            } else {
                close(fd);
            }
        }
        if (listener_ < 0)
            throw std::runtime_error("no free display number for the relay");
        relay_ = std::thread([this] { serveOne(); });
    }
    ~DyingDisplay() {
        shutdown(listener_, SHUT_RDWR);
        relay_.join();
        close(listener_);
    }
    std::string displayEnv() const { return "DISPLAY=" + display_; }
    bool killed() const { return killed_; }

private:
    void serveOne() {
        pollfd waiting{listener_, POLLIN, 0};
        if (poll(&waiting, 1, 30000) <= 0)
            return;
        const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            return;
        const int server = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, upstream_.data(), upstream_.size());
        if (connect(server, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
            relay(client, server);
        close(server);
        close(client);
    }

    void relay(int client, int server) {
        std::string pending; // client bytes not yet forwarded
        bool setupDone = false;
        for (;;) {
            pollfd ends[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
            if (poll(ends, 2, 30000) <= 0)
                return;
            char buffer[65536];
            if (ends[1].revents) {
                const ssize_t n = read(server, buffer, sizeof buffer);
                if (n <= 0 || write(client, buffer, static_cast<size_t>(n)) != n)
                    return;
            }
            if (!ends[0].revents)
                continue;
            const ssize_t n = read(client, buffer, sizeof buffer);
            if (n <= 0)
                return;
            pending.append(buffer, static_cast<size_t>(n));
            // Forwards whole requests; the X library speaks this machine's byte order.
            for (;;) {
                auto u16 = [&](std::size_t at) {
                    uint16_t v;
                    std::memcpy(&v, pending.data() + at, 2);
                    return std::size_t{v};
                };
                std::size_t size = 0;
                if (!setupDone) {
                    if (pending.size() < 12)
                        break;
                    size = 12 + (u16(6) + 3) / 4 * 4 + (u16(8) + 3) / 4 * 4;
                } else {
                    if (pending.size() < 4)
                        break;
                    if (static_cast<unsigned char>(pending[0]) == randrOpcode_ &&
                        static_cast<unsigned char>(pending[1]) == killAtMinor_) {
                        killed_ = true;
                        return;
                    }
                    if (u16(2) != 0) {
                        size = u16(2) * 4;
                    } else { // a big request: its length follows in 32 bits
                        if (pending.size() < 8)
                            break;
                        uint32_t big;
                        std::memcpy(&big, pending.data() + 4, 4);
                        size = std::size_t{big} * 4;
                    }
                }
                if (pending.size() < size)
                    break;
                if (write(server, pending.data(), size) != static_cast<ssize_t>(size))
                    return;
                pending.erase(0, size);
                setupDone = true;
            }
        }
    }

    std::string upstream_;
    int randrOpcode_;
    int killAtMinor_;
    int listener_ = -1;
    std::string display_;
    std::thread relay_;
    std::atomic<bool> killed_ = false;
};

int randrOpcode(const std::string& display) {
    const auto r = runCommand({"xdpyinfo", "-queryExtensions"}, {"DISPLAY=" + display});
    const auto at = r.out.find("RANDR  (opcode: ");
    return at == std::string::npos ? -1 : std::atoi(r.out.c_str() + at + 16);
}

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
    EXPECT_EQ(programs.read("fResolution.txt"), "[Resolution]\nX= 1280\nY= 1024\n");

    const auto back = run("lumora");
    EXPECT_EQ(back.exitCode, 0) << back.err;
    EXPECT_EQ(screenState(server->display()), screen(1280, 1024));
    EXPECT_EQ(programs.read("fResol.ini"), "[Resolution]\r\nX=1024\r\nY=768\r\n");
}

TEST_P(OnXorg, SecondSaveWins) {
    programs.write("fResol.ini", "[Resolution]\nX=1024\nY=768\n");
    ASSERT_EQ(run("lumoset").exitCode, 0);
    ASSERT_EQ(run("lumoset").exitCode, 0);
    EXPECT_EQ(programs.read("fResolution.txt"), "[Resolution]\nX= 1024\nY= 768\n");

    programs.write("fResol.ini", "[Resolution]\nX=800\nY=600\n");
    ASSERT_EQ(run("lumoset").exitCode, 0);
    EXPECT_EQ(screenState(server->display()), screen(800, 600));
    ASSERT_EQ(run("lumora").exitCode, 0);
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
    EXPECT_EQ(programs.read("fResolution.txt"), "[Resolution]\nX= 1280\nY= 1024\n");

    // The size to come back to cannot be saved: the screen is not switched.
    programs.write("fResol.ini", "[Resolution]\nX=800\nY=600\n");
    fs::remove(programs.path() / "fResolution.txt");
    fs::create_directory(programs.path() / "fResolution.txt");
    r = run("lumoset");
    EXPECT_EQ(r.exitCode, 4);
    EXPECT_NE(r.err.find("l'écran n'a pas été changé"), std::string::npos) << r.err;

    EXPECT_EQ(screenState(server->display()), screen(1280, 1024));
}

TEST_P(OnXorg, ServerDyingDuringTheChangeEndsWithItsStatus) {
    programs.write("fResol.ini", "[Resolution]\nX=1024\nY=768\n");
    const int opcode = randrOpcode(server->display());
    ASSERT_GT(opcode, 0);
    constexpr int setCrtcConfig = 21;
    DyingDisplay dying(server->display(), opcode, setCrtcConfig);

    const auto r = programs.run("lumoset", dying.displayEnv());
    EXPECT_TRUE(dying.killed());
    EXPECT_EQ(r.exitCode, 7) << r.err;
    EXPECT_EQ(r.err, "La connexion à l'affichage X a été perdue.\n");
    // Saved before the change was asked, and the server's grab went with the client.
    EXPECT_EQ(programs.read("fResolution.txt"), "[Resolution]\nX= 1280\nY= 1024\n");
    EXPECT_EQ(screenState(server->display()), screen(1280, 1024));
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
