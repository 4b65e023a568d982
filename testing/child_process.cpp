// Child processes owned by tests, with a bounded wait: a test never hangs on
// a service that does not answer.
#include "testing/child_process.h"

#include "posix/spawn.h"
#include "posix/unique_fd.h"

#include <cerrno>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <signal.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace vorlane::testing {
namespace {

using Clock = std::chrono::steady_clock;
using posix::UniqueFd;

// Starts the options' program with the given standard descriptors.
pid_t spawn(const ProcessOptions& options, int stdinFd, int stdoutFd, int stderrFd) {
    posix::SpawnOptions spawnOptions;
    spawnOptions.argv = options.argv;
    spawnOptions.setEnv = options.setEnv;
    spawnOptions.unsetEnv = options.unsetEnv;
    spawnOptions.stdinFd = stdinFd;
    spawnOptions.stdoutFd = stdoutFd;
    spawnOptions.stderrFd = stderrFd;
    spawnOptions.inheritFds = options.inheritFds;
    spawnOptions.workingDirectory = options.workingDirectory;
    const posix::Spawned spawned = posix::spawnProcess(spawnOptions);
    if (spawned.pid < 0)
        throw std::runtime_error(spawned.error);
    return spawned.pid;
}

UniqueFd openOrThrow(const std::string& path, int flags) {
    UniqueFd fd(open(path.c_str(), flags | O_CLOEXEC, 0644));
    if (!fd)
        throw std::runtime_error("cannot open " + path + ": " + strerror(errno));
    return fd;
}

struct Pipe {
    UniqueFd read;
    UniqueFd write;
};

Pipe makePipe() {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        throw std::runtime_error(std::string("pipe: ") + strerror(errno));
    return {UniqueFd(ends[0]), UniqueFd(ends[1])};
}

// Feeds input to the command and collects its two outputs until it closes
// both or the deadline passes.
void exchange(Pipe& in, Pipe& out, Pipe& err, const std::string& input, Clock::time_point deadline,
              CommandResult& result) {
    size_t written = 0;
    if (input.empty())
        in.write.reset();
    else
        fcntl(in.write.get(), F_SETFL, O_NONBLOCK);
    char buffer[65536];
    while (out.read || err.read) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return;
        pollfd fds[3] = {
            {out.read.get(), POLLIN, 0}, {err.read.get(), POLLIN, 0}, {in.write.get(), POLLOUT, 0}};
        if (poll(fds, 3, static_cast<int>(left)) < 0 && errno != EINTR)
            return;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) {
                const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
                if (n > 0)
                    (i == 0 ? result.out : result.err).append(buffer, static_cast<size_t>(n));
                else
                    (i == 0 ? out : err).read.reset();
            }
        }
        if (in.write && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
            const ssize_t n = write(in.write.get(), input.data() + written, input.size() - written);
            if (n > 0)
                written += static_cast<size_t>(n);
            if (n < 0 || written == input.size())
                in.write.reset();
        }
    }
}

// The command's exit code once it ends; -1 when it still runs at the
// deadline, and it is then killed with its group.
int reap(pid_t pid, Clock::time_point deadline) {
    int status = 0;
    while (true) {
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid)
            return ChildProcess::exitCode(status);
        if (Clock::now() >= deadline) {
            kill(-pid, SIGKILL);
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

} // namespace

ChildProcess::ChildProcess(const ProcessOptions& options) {
    const UniqueFd in = openOrThrow(options.stdinPath, O_RDONLY);
    const UniqueFd out = openOrThrow(options.stdoutPath, O_WRONLY | O_CREAT | O_APPEND);
    const UniqueFd err = openOrThrow(options.stderrPath, O_WRONLY | O_CREAT | O_APPEND);
    pid_ = spawn(options, in.get(), out.get(), err.get());
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(other.pid_), status_(other.status_) {
    other.pid_ = -1;
}

ChildProcess::~ChildProcess() {
    stop();
}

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
                         const std::vector<std::string>& setEnv, std::chrono::milliseconds timeout,
                         const std::string& input) {
    Pipe in = makePipe();
    Pipe out = makePipe();
    Pipe err = makePipe();
    const pid_t pid =
        spawn(ProcessOptions(argv, setEnv), in.read.get(), out.write.get(), err.write.get());
    // The child holds its ends now; ours would keep the outputs from ever closing.
    in.read.reset();
    out.write.reset();
    err.write.reset();

    const auto deadline = Clock::now() + timeout;
    CommandResult result;
    exchange(in, out, err, input, deadline, result);
    result.exitCode = reap(pid, deadline);
    return result;
}

std::optional<std::string> findOnPath(const std::string& program) {
    std::string found = posix::findOnPath(program);
    if (found.empty())
        return std::nullopt;
    return found;
}

std::string readLineWithin(int fd, std::chrono::milliseconds timeout) {
    std::string text;
    const auto deadline = Clock::now() + timeout;
    while (text.find('\n') == std::string::npos) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return {};
        pollfd p{fd, POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(left));
        if (ready < 0 && errno != EINTR)
            return {};
        if (ready <= 0)
            continue;
        char buffer[256];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0)
            return {};
        text.append(buffer, static_cast<size_t>(n));
    }
    return text.substr(0, text.find('\n'));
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

std::string seeLog(const std::string& path, size_t lines) {
    std::ifstream in(path);
    std::deque<std::string> last;
    for (std::string line; std::getline(in, line);) {
        last.push_back(line);
        if (last.size() > lines)
            last.pop_front();
    }
    std::string text = "; see " + path + (last.empty() ? ", which is empty" : ", which ends:");
    for (const auto& line : last)
        text += "\n  " + line;
    return text;
}

} // namespace vorlane::testing
