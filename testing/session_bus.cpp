// dbus-daemon on a private socket, configured by a file of its own.
#include "testing/session_bus.h"

#include "posix/unique_fd.h"
#include "testing/x_display.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <unistd.h>
#include <vector>

namespace vorlane::testing {
namespace {

std::string makePrivateFolder() {
    const char* tmp = getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/vorlane-bus-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data()))
        throw std::runtime_error(std::string("mkdtemp: ") + strerror(errno));
    return buffer.data();
}

void writeConfig(const std::string& path, const std::string& socket, bool anyUser) {
    std::ofstream out(path);
    out << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig>\n"
           "  <type>session</type>\n"
           "  <keep_umask/>\n"
           "  <listen>unix:path="
        << socket
        << "</listen>\n"
           "  <auth>EXTERNAL</auth>\n"
           "  <policy context=\"default\">\n"
           "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
           "    <allow eavesdrop=\"true\"/>\n"
           "    <allow own=\"*\"/>\n"
        << (anyUser ? "    <allow user=\"*\"/>\n" : "")
        << "  </policy>\n"
           "</busconfig>\n";
    if (!out.flush())
        throw std::runtime_error("cannot write " + path);
}

} // namespace

bool SessionBus::installed() {
    return findOnPath("dbus-daemon").has_value();
}

SessionBus::SessionBus() : SessionBus(Options{}) {}

SessionBus::SessionBus(Options options) {
    folder_ = makePrivateFolder();
    try {
        // Others must reach the socket when other users are admitted.
        if (options.anyUser)
            std::filesystem::permissions(folder_, std::filesystem::perms::owner_all |
                                                      std::filesystem::perms::group_exec |
                                                      std::filesystem::perms::others_exec);
        const std::string config = folder_ + "/bus.conf";
        writeConfig(config, folder_ + "/bus", options.anyUser);

        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe failed");
        const posix::UniqueFd readEnd(fds[0]);
        posix::UniqueFd writeEnd(fds[1]);
        ProcessOptions process({"dbus-daemon", "--nofork", "--nopidfile", "--nosyslog",
                                "--config-file=" + config,
                                "--print-address=" + std::to_string(writeEnd.get())});
        process.inheritFds = {writeEnd.get()};
        process.stdoutPath = artifactPath("dbus-daemon.log");
        process.stderrPath = process.stdoutPath;
        daemon_ = std::make_unique<ChildProcess>(process);
        writeEnd.reset(); // the daemon holds its own copy now
        address_ = readLineWithin(readEnd.get(), std::chrono::seconds(20));
        if (address_.empty())
            throw std::runtime_error("dbus-daemon did not start" + seeLog(process.stderrPath));
        // A client needs write access to the socket, which the daemon made
        // under the test's umask.
        if (options.anyUser)
            std::filesystem::permissions(folder_ + "/bus", std::filesystem::perms::all);
    } catch (...) {
        stop();
        throw;
    }
}

SessionBus::~SessionBus() {
    stop();
}

void SessionBus::stop() {
    if (daemon_)
        daemon_->stop();
    daemon_.reset();
    if (!folder_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
        folder_.clear();
    }
}

} // namespace vorlane::testing
