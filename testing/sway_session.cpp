// Test fixture: headless sway started (as "nobody" when the test runs as root) and stopped by pid.
#include "testing/sway_session.h"

#include "testing/compositor_folder.h"
#include "testing/session_bus.h"
#include "testing/x_display.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <pwd.h>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace vorlane::testing {
namespace {

namespace fs = std::filesystem;

struct Account {
    uid_t uid;
    gid_t gid;
};

// Who runs the compositor: the test's own user, or "nobody" for root.
Account compositorAccount() {
    if (geteuid() != 0)
        return {geteuid(), getegid()};
    if (const passwd* p = getpwnam("nobody"))
        return {p->pw_uid, p->pw_gid};
    return {65534, 65534};
}

void makeFolder(const fs::path& path, const Account& owner, fs::perms perms) {
    fs::create_directories(path);
    fs::permissions(path, perms);
    if (geteuid() == 0 && chown(path.c_str(), owner.uid, owner.gid) != 0)
        throw std::runtime_error("cannot hand " + path.string() + " to the compositor's user");
}

// Whether the account may make files in the folder, by its mode bits (root
// bypasses them).
bool writableBy(const std::string& folder, const Account& account) {
    struct stat st {};
    if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    if (account.uid == 0)
        return true;
    if (st.st_uid == account.uid)
        return (st.st_mode & S_IWUSR) && (st.st_mode & S_IXUSR);
    if (st.st_gid == account.gid)
        return (st.st_mode & S_IWGRP) && (st.st_mode & S_IXGRP);
    return (st.st_mode & S_IWOTH) && (st.st_mode & S_IXOTH);
}

std::string number(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

} // namespace

std::optional<std::string> SwaySession::missing() {
    for (const char* program : {"sway", "swaymsg", "grim"})
        if (!findOnPath(program))
            return std::string(program) + " is not installed (packages sway and grim)";
    if (geteuid() == 0 && !findOnPath("setpriv"))
        return std::string("setpriv is missing (package util-linux)");
    // wlroots and grim make their buffers in POSIX shared memory: without
    // it sway logs "Failed to allocate buffer" and shows no window.
    const Account self{geteuid(), getegid()};
    for (const Account& account : {compositorAccount(), self})
        if (!writableBy("/dev/shm", account))
            return "/dev/shm is not writable for uid " + std::to_string(account.uid) +
                   ": sway and grim cannot allocate their buffers there";
    return std::nullopt;
}

SwaySession::SwaySession() : SwaySession(Options{}) {}

SwaySession::SwaySession(const Options& options) {
    std::string pattern = (fs::temp_directory_path() / "vorlane-sway.XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create the compositor's folder");
    folder_ = pattern;
    const Account account = compositorAccount();
    // Others may pass through the folder, to reach what is handed to the compositor.
    fs::permissions(folder_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    swayRuntime_ = folder_ + "/run";
    clientRuntime_ = folder_ + "/client";
    ipcSocket_ = swayRuntime_ + "/ipc.sock";
    const Account self{geteuid(), getegid()};
    makeFolder(swayRuntime_, account, fs::perms::owner_all);
    makeFolder(folder_ + "/home", account, fs::perms::owner_all);
    makeFolder(clientRuntime_, self, fs::perms::owner_all);

    const std::string config = folder_ + "/config";
    {
        std::ofstream out(config);
        out << "output HEADLESS-1 mode --custom " << options.width << "x" << options.height
            << " scale " << number(options.scale) << "\n"
            << "xwayland disable\n";
        for (const auto& line : options.extraConfig)
            out << line << "\n";
        if (!out)
            throw std::runtime_error("cannot write " + config);
    }
    fs::permissions(config, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                fs::perms::others_read);

    std::vector<std::string> argv;
    if (geteuid() == 0)
        argv = {"setpriv", "--reuid=" + std::to_string(account.uid),
                "--regid=" + std::to_string(account.gid), "--clear-groups"};
    // A clean environment: nothing of the test's own session reaches the compositor.
    const std::vector<std::string> clean = cleanEnvCommand(folder_ + "/home", swayRuntime_);
    argv.insert(argv.end(), clean.begin(), clean.end());
    argv.insert(argv.end(),
                {"SWAYSOCK=" + ipcSocket_, "WLR_BACKENDS=headless", "WLR_LIBINPUT_NO_DEVICES=1",
                 "WLR_RENDERER=pixman", noSessionBusEnv, "sway", "-c", config});
    ProcessOptions process(argv);
    process.stdoutPath = artifactPath("sway.log");
    process.stderrPath = process.stdoutPath;
    try {
        sway_ = std::make_unique<ChildProcess>(process);
    } catch (...) {
        fs::remove_all(folder_);
        throw;
    }

    const bool ready = waitUntil(
        [&] {
            if (!sway_->running())
                return false;
            for (const Output& o : outputs())
                if (o.active && o.width == options.width && o.height == options.height)
                    return true;
            return false;
        },
        std::chrono::seconds(30));
    if (!ready) {
        sway_->stop();
        fs::remove_all(folder_);
        throw std::runtime_error("sway did not come up" + seeLog(process.stdoutPath));
    }
}

SwaySession::~SwaySession() {
    sway_->stop();
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

std::string SwaySession::waylandSocket() const {
    return swayRuntime_ + "/wayland-1";
}

std::vector<std::string> SwaySession::clientEnv() const {
    return {"WAYLAND_DISPLAY=" + waylandSocket(), "SWAYSOCK=" + ipcSocket_,
            "XDG_RUNTIME_DIR=" + clientRuntime_};
}

CommandResult SwaySession::swaymsg(const std::vector<std::string>& args,
                                   std::chrono::milliseconds timeout) const {
    std::vector<std::string> argv = {"swaymsg", "-s", ipcSocket_};
    argv.insert(argv.end(), args.begin(), args.end());
    return runCommand(argv, {}, timeout);
}

std::vector<SwaySession::Output> SwaySession::outputs() const {
    const CommandResult r = swaymsg({"-r", "-t", "get_outputs"}, std::chrono::seconds(5));
    std::vector<Output> list;
    if (r.exitCode != 0)
        return list;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(r.out));
    for (const QJsonValue& v : doc.array()) {
        const QJsonObject o = v.toObject();
        const QJsonObject mode = o.value("current_mode").toObject();
        const QJsonObject rect = o.value("rect").toObject();
        list.push_back({o.value("name").toString().toStdString(), o.value("active").toBool(),
                        mode.value("width").toInt(), mode.value("height").toInt(),
                        o.value("scale").toDouble(1), rect.value("x").toInt(),
                        rect.value("y").toInt()});
    }
    return list;
}

bool SwaySession::screenshot(const std::string& pngPath) const {
    std::vector<std::string> env = clientEnv();
    return runCommand({"grim", "-t", "png", pngPath}, env, std::chrono::seconds(20)).exitCode == 0;
}

} // namespace vorlane::testing
