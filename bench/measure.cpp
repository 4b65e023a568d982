// Child processes timed from fork to reaping; their peak RSS through time(1).
#include "bench/measure.h"

#include "posix/spawn.h"
#include "posix/unique_fd.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace vorlane::bench {

using Clock = std::chrono::steady_clock;

Sample runProcess(const std::vector<std::string>& argv, const std::vector<std::string>& setEnv,
                  const std::string& stdoutPath) {
    const posix::UniqueFd out(
        open(stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    const posix::UniqueFd devnull(open("/dev/null", O_RDWR | O_CLOEXEC));
    posix::SpawnOptions options;
    options.argv = argv;
    options.setEnv = setEnv;
    options.stdinFd = devnull.get();
    options.stdoutFd = out.get();
    options.stderrFd = devnull.get();
    const auto start = Clock::now();
    const posix::Spawned spawned = posix::spawnProcess(options);
    if (spawned.pid < 0)
        throw std::runtime_error(spawned.error);
    // A blocking wait, not the tests' polling one: the time ends when the child does.
    int status = 0;
    while (waitpid(spawned.pid, &status, 0) < 0 && errno == EINTR) {
    }
    Sample s;
    s.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    s.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return s;
}

Sample runMeasuringMemory(const std::vector<std::string>& argv,
                          const std::vector<std::string>& setEnv) {
    char pattern[] = "/tmp/vorlane-bench-rss-XXXXXX";
    const int fd = mkstemp(pattern);
    if (fd < 0)
        throw std::runtime_error("cannot make a file for /usr/bin/time");
    close(fd);
    std::vector<std::string> timed{"/usr/bin/time", "-f", "%M", "-o", pattern};
    timed.insert(timed.end(), argv.begin(), argv.end());
    Sample s = runProcess(timed, setEnv);
    s.seconds = 0;
    std::ifstream in(pattern);
    // time(1) writes a "Command exited with non-zero status" line first then.
    std::string line, last;
    while (std::getline(in, line))
        if (!line.empty())
            last = line;
    unlink(pattern);
    s.peakRssKb = std::atol(last.c_str());
    if (s.peakRssKb <= 0 && s.exitCode == 0)
        throw std::runtime_error("/usr/bin/time gave no peak RSS");
    return s;
}

Sample timeCall(const std::function<void()>& fn) {
    const auto start = Clock::now();
    fn();
    Sample s;
    s.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return s;
}

double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

Sample medianOf(int n, const std::function<Sample()>& once) {
    std::vector<double> times, rss;
    int exitCode = 0;
    for (int i = 0; i < n; ++i) {
        const Sample s = once();
        times.push_back(s.seconds);
        rss.push_back(static_cast<double>(s.peakRssKb));
        exitCode = exitCode ? exitCode : s.exitCode;
    }
    return {median(times), static_cast<long>(median(rss)), exitCode};
}

std::pair<Sample, Sample> inTurns(int n, const std::function<Sample()>& ours,
                                  const std::function<Sample()>& peer) {
    ours();
    peer();
    std::vector<Sample> a, b;
    for (int i = 0; i < n; ++i) {
        a.push_back(ours());
        b.push_back(peer());
    }
    auto next = [](std::vector<Sample>& samples) {
        return [&samples, i = size_t(0)]() mutable { return samples[i++]; };
    };
    return {medianOf(n, next(a)), medianOf(n, next(b))};
}

} // namespace vorlane::bench
