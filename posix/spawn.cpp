// fork/exec with the environment merged and every other descriptor closed.
#include "posix/spawn.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <sys/syscall.h>
#include <unistd.h>

extern char** environ;

namespace vorlane::posix {
namespace {

std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    out.reserve(strings.size() + 1);
    for (auto& s : strings)
        out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

// Closes every descriptor from 3 up except those in keep (sorted). Runs in
// the child after fork(): system calls only.
void closeAllBut(const std::vector<int>& keep) {
#ifdef SYS_close_range
    unsigned first = 3;
    bool closed = true;
    for (int k : keep) {
        if (k < static_cast<int>(first))
            continue;
        if (static_cast<unsigned>(k) > first)
            closed =
                closed && ::syscall(SYS_close_range, first, static_cast<unsigned>(k) - 1, 0) == 0;
        first = static_cast<unsigned>(k) + 1;
    }
    if (closed && ::syscall(SYS_close_range, first, ~0U, 0) == 0)
        return;
#endif
    // Kernels before 5.9 have no close_range.
    for (int fd = 3; fd < 4096; ++fd) {
        bool kept = false;
        for (int k : keep)
            kept = kept || k == fd;
        if (!kept)
            ::close(fd);
    }
}

} // namespace

std::string findOnPath(const std::string& name) {
    const char* variable = std::getenv("PATH");
    const std::string path = variable ? variable : "/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin";
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = path.find(':', start);
        const std::string dir = path.substr(start, end == std::string::npos ? end : end - start);
        const std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        if (end == std::string::npos)
            return {};
        start = end + 1;
    }
}

std::vector<std::string> mergedEnvironment(const char* const* base,
                                           const std::vector<std::string>& setEnv,
                                           const std::vector<std::string>& unsetEnv) {
    std::map<std::string, std::string> env;
    const auto add = [&env](const std::string& entry) {
        const auto eq = entry.find('=');
        if (eq != std::string::npos)
            env[entry.substr(0, eq)] = entry.substr(eq + 1);
    };
    for (const char* const* e = base; e && *e; ++e)
        add(*e);
    for (const auto& name : unsetEnv)
        env.erase(name);
    for (const auto& entry : setEnv)
        add(entry);
    std::vector<std::string> out;
    out.reserve(env.size());
    for (const auto& [name, value] : env)
        out.push_back(name + "=" + value);
    return out;
}

Spawned spawnProcess(const SpawnOptions& options) {
    if (options.argv.empty() || options.argv[0].empty())
        return {-1, "no program to start"};
    std::vector<std::string> argv = options.argv;
    std::vector<std::string> env = mergedEnvironment(environ, options.setEnv, options.unsetEnv);
    std::vector<char*> argvPointers = pointers(argv);
    std::vector<char*> envPointers = pointers(env);
    const std::string program =
        argv[0].find('/') == std::string::npos ? findOnPath(argv[0]) : argv[0];
    if (program.empty())
        return {-1, "program not found on PATH: " + argv[0]};
    std::vector<int> keep = options.inheritFds;
    std::sort(keep.begin(), keep.end());
    const char* cwd = options.workingDirectory.empty() ? nullptr : options.workingDirectory.c_str();
    const int in = options.stdinFd, out = options.stdoutFd, err = options.stderrFd;

    const pid_t pid = ::fork();
    if (pid < 0)
        return {-1, std::string("fork: ") + std::strerror(errno)};
    if (pid == 0) {
        ::setpgid(0, 0);
        // dup2() clears FD_CLOEXEC on the copy; a descriptor already in its
        // place keeps its flag, which is cleared by hand.
        const int wanted[3] = {in, out, err};
        for (int target = 0; target < 3; ++target) {
            const int fd = wanted[target];
            if (fd < 0)
                continue;
            if (fd == target)
                ::fcntl(fd, F_SETFD, 0);
            else
                ::dup2(fd, target);
        }
        for (int fd : keep) {
            const int flags = ::fcntl(fd, F_GETFD);
            if (flags >= 0)
                ::fcntl(fd, F_SETFD, flags & ~FD_CLOEXEC);
        }
        closeAllBut(keep);
        // An ignored signal stays ignored across execve(): the program gets
        // the defaults whatever this process ignores for its own writes.
        ::signal(SIGPIPE, SIG_DFL);
        ::signal(SIGXFSZ, SIG_DFL);
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        if (cwd && ::chdir(cwd) != 0)
            ::_exit(126);
        ::execve(program.c_str(), argvPointers.data(), envPointers.data());
        ::_exit(127);
    }
    return {pid, {}};
}

} // namespace vorlane::posix
