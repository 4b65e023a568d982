// fork/exec with full control of the environment and descriptors, and a
// bounded wait: a test never hangs on a service that does not answer.
#include "testing/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace vorlane::testing {
namespace {

using Clock = std::chrono::steady_clock;

std::vector<std::string> buildEnvironment(const std::vector<std::string>& setEnv,
                                          const std::vector<std::string>& unsetEnv) {
    std::map<std::string, std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const auto eq = entry.find('=');
        if (eq != std::string::npos)
            env[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    for (const auto& name : unsetEnv)
        env.erase(name);
    for (const auto& entry : setEnv) {
        const auto eq = entry.find('=');
        if (eq != std::string::npos)
            env[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    std::vector<std::string> out;
    out.reserve(env.size());
    for (const auto& [name, value] : env)
        out.push_back(name + "=" + value);
    return out;
}

std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (auto& s : strings)
        out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

// Everything the child needs is prepared before fork(): after it only
// async-signal-safe calls run, since the test process has threads.
pid_t spawn(const ProcessOptions& options, int stdinFd, int stdoutFd, int stderrFd) {
    if (options.argv.empty())
        throw std::runtime_error("no program to start");
    std::vector<std::string> argv = options.argv;
    std::vector<std::string> env = buildEnvironment(options.setEnv, options.unsetEnv);
    std::vector<char*> argvPtrs = pointers(argv);
    std::vector<char*> envPtrs = pointers(env);
    std::string path;
    if (argv[0].find('/') == std::string::npos) {
        std::string pathVar = "/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin";
        if (const char* p = getenv("PATH"))
            pathVar = p;
        size_t start = 0;
        while (start <= pathVar.size()) {
            const size_t end = pathVar.find(':', start);
            std::string dir = pathVar.substr(start, end == std::string::npos ? end : end - start);
            std::string candidate = (dir.empty() ? "." : dir) + "/" + argv[0];
            if (access(candidate.c_str(), X_OK) == 0) {
                path = candidate;
                break;
            }
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
        if (path.empty())
            throw std::runtime_error("program not found on PATH: " + argv[0]);
    } else {
        path = argv[0];
    }
    const std::string& cwd = options.workingDirectory;
    std::vector<int> keep = options.inheritFds;

    const pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error(std::string("fork: ") + strerror(errno));
    if (pid == 0) {
        // Own process group, so that stop() also reaches what it starts.
        setpgid(0, 0);
        dup2(stdinFd, 0);
        dup2(stdoutFd, 1);
        dup2(stderrFd, 2);
        for (int fd : keep) {
            const int flags = fcntl(fd, F_GETFD);
            if (flags >= 0)
                fcntl(fd, F_SETFD, flags & ~FD_CLOEXEC);
        }
        const int maxFd = static_cast<int>(sysconf(_SC_OPEN_MAX));
        for (int fd = 3; fd < maxFd && fd < 4096; ++fd) {
            bool kept = false;
            for (int k : keep)
                kept = kept || k == fd;
            if (!kept)
                close(fd);
        }
        signal(SIGPIPE, SIG_DFL);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        if (!cwd.empty() && chdir(cwd.c_str()) != 0)
            _exit(126);
        execve(path.c_str(), argvPtrs.data(), envPtrs.data());
        _exit(127);
    }
    return pid;
}

int openOrThrow(const std::string& path, int flags) {
    const int fd = open(path.c_str(), flags | O_CLOEXEC, 0644);
    if (fd < 0)
        throw std::runtime_error("cannot open " + path + ": " + strerror(errno));
    return fd;
}

} // namespace

ChildProcess::ChildProcess(const ProcessOptions& options) {
    const int in = openOrThrow(options.stdinPath, O_RDONLY);
    const int out = openOrThrow(options.stdoutPath, O_WRONLY | O_CREAT | O_APPEND);
    const int err = openOrThrow(options.stderrPath, O_WRONLY | O_CREAT | O_APPEND);
    try {
        pid_ = spawn(options, in, out, err);
    } catch (...) {
        close(in);
        close(out);
        close(err);
        throw;
    }
    close(in);
    close(out);
    close(err);
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(other.pid_), status_(other.status_) {
    other.pid_ = -1;
}

ChildProcess::~ChildProcess() { stop(); }

bool ChildProcess::running() {
    if (pid_ <= 0 || status_)
        return false;
    int status = 0;
    const pid_t r = waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
        status_ = status;
        return false;
    }
    return r == 0;
}

std::optional<int> ChildProcess::waitFor(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (running()) {
        if (Clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return status_;
}

void ChildProcess::stop(std::chrono::milliseconds grace) {
    if (pid_ <= 0 || !running())
        return;
    kill(pid_, SIGTERM);
    if (!waitFor(grace)) {
        kill(-pid_, SIGKILL);
        kill(pid_, SIGKILL);
        waitFor(std::chrono::seconds(5));
    }
    // Helpers the service started in its own group go with it.
    kill(-pid_, SIGKILL);
}

int ChildProcess::exitCode(int waitStatus) {
    if (WIFEXITED(waitStatus))
        return WEXITSTATUS(waitStatus);
    if (WIFSIGNALED(waitStatus))
        return 128 + WTERMSIG(waitStatus);
    return -1;
}

CommandResult runCommand(const std::vector<std::string>& argv,
                         const std::vector<std::string>& setEnv,
                         std::chrono::milliseconds timeout, const std::string& input) {
    int inPipe[2], outPipe[2], errPipe[2];
    if (pipe2(inPipe, O_CLOEXEC) || pipe2(outPipe, O_CLOEXEC) || pipe2(errPipe, O_CLOEXEC))
        throw std::runtime_error("pipe failed");
    ProcessOptions options;
    options.argv = argv;
    options.setEnv = setEnv;
    pid_t pid;
    try {
        pid = spawn(options, inPipe[0], outPipe[1], errPipe[1]);
    } catch (...) {
        for (int fd : {inPipe[0], inPipe[1], outPipe[0], outPipe[1], errPipe[0], errPipe[1]})
            close(fd);
        throw;
    }
    close(inPipe[0]);
    close(outPipe[1]);
    close(errPipe[1]);

    CommandResult result;
    size_t written = 0;
    int inFd = inPipe[1];
    if (input.empty()) {
        close(inFd);
        inFd = -1;
    } else {
        fcntl(inFd, F_SETFL, O_NONBLOCK);
    }
    const auto deadline = Clock::now() + timeout;
    bool outOpen = true, errOpen = true;
    char buffer[65536];
    while (outOpen || errOpen) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            break;
        pollfd fds[3] = {{outOpen ? outPipe[0] : -1, POLLIN, 0},
                         {errOpen ? errPipe[0] : -1, POLLIN, 0},
                         {inFd, POLLOUT, 0}};
        if (poll(fds, 3, static_cast<int>(left)) < 0 && errno != EINTR)
            break;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) {
                const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
                if (n > 0)
                    (i == 0 ? result.out : result.err).append(buffer, static_cast<size_t>(n));
                else
                    (i == 0 ? outOpen : errOpen) = false;
            }
        }
        if (inFd >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
            const ssize_t n = write(inFd, input.data() + written, input.size() - written);
            if (n > 0)
                written += static_cast<size_t>(n);
            if (n < 0 || written == input.size()) {
                close(inFd);
                inFd = -1;
            }
        }
    }
    if (inFd >= 0)
        close(inFd);
    close(outPipe[0]);
    close(errPipe[0]);

    int status = 0;
    while (true) {
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) {
            result.exitCode = ChildProcess::exitCode(status);
            break;
        }
        if (Clock::now() >= deadline) {
            kill(-pid, SIGKILL);
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            result.exitCode = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return result;
}

bool waitUntil(const std::function<bool()>& ready, std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (true) {
        if (ready())
            return true;
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

} // namespace vorlane::testing
