// Starting and stopping the real services that integration tests talk to.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace vorlane::testing {

struct ProcessOptions {
    ProcessOptions() = default;
    ProcessOptions(std::vector<std::string> argv_, std::vector<std::string> setEnv_ = {})
        : argv(std::move(argv_)), setEnv(std::move(setEnv_)) {}

    std::vector<std::string> argv;     // argv[0] is looked up on PATH
    std::vector<std::string> setEnv;   // "NAME=value" added to (or replacing in) the environment
    std::vector<std::string> unsetEnv; // names removed from the environment
    std::string stdoutPath = "/dev/null";
    std::string stderrPath = "/dev/null";
    std::string stdinPath = "/dev/null";
    std::vector<int> inheritFds; // descriptors the child keeps (e.g. a -displayfd pipe)
    std::string workingDirectory;
};

// A child process owned by the test: stopped by its process id when the
// object goes away, whatever the test's outcome.
class ChildProcess {
public:
    explicit ChildProcess(const ProcessOptions& options); // throws std::runtime_error
    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&&) = delete;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    pid_t pid() const { return pid_; }
    bool running();

    // Waits for the process to end; its wait status as exitCode() reads it,
    // or nothing if it still runs at the deadline.
    std::optional<int> waitFor(std::chrono::milliseconds timeout);

    // SIGTERM, then SIGKILL after the grace period; reaps the process.
    void stop(std::chrono::milliseconds grace = std::chrono::milliseconds(3000));

    // The exit status (0-255), or 128 + signal for a process killed by one.
    static int exitCode(int waitStatus);

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

struct CommandResult {
    int exitCode = -1; // -1: did not end within the time-out (it was killed)
    std::string out;   // standard output
    std::string err;   // standard error
};

// Runs a command to its end (or kills it at the time-out) and collects its output.
CommandResult runCommand(const std::vector<std::string>& argv,
                         const std::vector<std::string>& setEnv = {},
                         std::chrono::milliseconds timeout = std::chrono::seconds(20),
                         const std::string& input = {});

// The program's file if it is on PATH, else nothing.
std::optional<std::string> findOnPath(const std::string& program);

// The first line the descriptor gives, without its "\n"; "" when none comes
// before the time-out or the descriptor ends first.
std::string readLineWithin(int fd, std::chrono::milliseconds timeout);

// "; see <path>, which ends:" and the log's last lines: a fixture that
// cannot start says why in the test's own output.
std::string seeLog(const std::string& path, size_t lines = 10);

// Polls `ready` every 20 ms until it returns true or the time-out passes.
bool waitUntil(const std::function<bool()>& ready, std::chrono::milliseconds timeout);

} // namespace vorlane::testing
