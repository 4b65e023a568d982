// Child processes measured with wait4(), so that the peak RSS is the child's own.
#include "bench/measure.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

extern char** environ;

namespace vorlane::bench {

using Clock = std::chrono::steady_clock;

Sample runProcess(const std::vector<std::string>& argv, const std::vector<std::string>& setEnv,
                  const std::string& stdoutPath) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        bool replaced = false;
        for (const auto& s : setEnv)
            replaced = replaced || s.substr(0, s.find('=')) == name;
        if (!replaced)
            env.push_back(entry);
    }
    env.insert(env.end(), setEnv.begin(), setEnv.end());
    std::vector<char*> argvPtrs, envPtrs;
    std::vector<std::string> args = argv;
    for (auto& a : args)
        argvPtrs.push_back(a.data());
    argvPtrs.push_back(nullptr);
    for (auto& e : env)
        envPtrs.push_back(e.data());
    envPtrs.push_back(nullptr);

    const int out = open(stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int devnull = open("/dev/null", O_RDWR | O_CLOEXEC);
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(devnull, 0);
        dup2(out, 1);
        dup2(devnull, 2);
        execvpe(argvPtrs[0], argvPtrs.data(), envPtrs.data());
        _exit(127);
    }
    close(out);
    close(devnull);
    if (pid < 0)
        throw std::runtime_error("fork failed");
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    Sample s;
    s.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    s.peakRssKb = usage.ru_maxrss;
    s.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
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

} // namespace vorlane::bench
