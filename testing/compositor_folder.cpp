// Private folders for compositors started by tests, and the wait until one accepts clients.
#include "testing/compositor_folder.h"

#include "testing/x_display.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace vorlane::testing {

namespace fs = std::filesystem;

CompositorFolder::CompositorFolder(const std::string& prefix) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + prefix + "-XXXXXX";
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error(std::string("mkdtemp: ") + std::strerror(errno));
    path_ = pattern;
    for (const std::string& folder : {runtime(), home(), clientRuntime()}) {
        fs::create_directory(folder);
        fs::permissions(folder, fs::perms::owner_all);
    }
}

CompositorFolder::~CompositorFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

namespace {

bool accepts(const std::string& socketPath) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (socketPath.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool connected = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return connected;
}

} // namespace

std::vector<std::string> cleanEnvCommand(const std::string& home, const std::string& runtime) {
    const char* path = std::getenv("PATH");
    // The XDG folders too, under that home: Mesa's shader cache, which every
    // compositor fills, goes without XDG_CACHE_HOME to the account's home
    // from the password file, whatever HOME says. That cache is one folder
    // of the run's artifacts for all compositors, so that only the first of
    // a run compiles the shaders (a cold cache in each made a loaded
    // machine's sessions seconds slower).
    std::vector<std::string> command{"env",
                                     "-i",
                                     "PATH=" + std::string(path ? path : "/usr/bin:/bin"),
                                     "HOME=" + home,
                                     "XDG_CONFIG_HOME=" + home + "/.config",
                                     "XDG_CACHE_HOME=" + home + "/.cache",
                                     "XDG_DATA_HOME=" + home + "/.local/share",
                                     "XDG_STATE_HOME=" + home + "/.local/state",
                                     "XDG_RUNTIME_DIR=" + runtime,
                                     "MESA_SHADER_CACHE_DIR=" + artifactPath("mesa-shader-cache")};
    // The mark by which ./test finds what a pass left running.
    if (const char* mark = std::getenv("VORLANE_RUN_MARK"))
        command.push_back(std::string("VORLANE_RUN_MARK=") + mark);
    return command;
}

bool waitForWaylandSocket(const std::string& socketPath, ChildProcess& compositor,
                          std::chrono::milliseconds timeout) {
    return waitUntil([&] { return !compositor.running() || accepts(socketPath); }, timeout) &&
           compositor.running();
}

} // namespace vorlane::testing
