// Timing and memory of one run: a child process (wall time and peak RSS from
// wait4) or a piece of code in this process.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace vorlane::bench {

struct Sample {
    double seconds = 0;
    long peakRssKb = 0; // 0 when not measured
    int exitCode = 0;
};

// Runs argv to its end with extra "NAME=value" settings; stdout and stderr go to /dev/null
// unless a path is given. Wall time and exit code only: see runMeasuringMemory.
Sample runProcess(const std::vector<std::string>& argv, const std::vector<std::string>& setEnv = {},
                  const std::string& stdoutPath = "/dev/null");

// Runs argv to its end and gives its peak RSS and exit code (seconds not
// measured). A child forked from this process would start with this
// process's pages counted, and Linux keeps that high-water mark across exec;
// so the program is started by /usr/bin/time, a small fresh process whose
// own child's wait4 figure is the program's alone.
Sample runMeasuringMemory(const std::vector<std::string>& argv,
                          const std::vector<std::string>& setEnv = {});

// Times fn() in this process.
Sample timeCall(const std::function<void()>& fn);

double median(std::vector<double> values);

// Runs `once` n times and gives the median of the times and of the peak RSS.
Sample medianOf(int n, const std::function<Sample()>& once);

// One untimed round of each side to warm them alike, then n rounds in which
// the two take turns, so that a slow moment of the machine falls on both;
// each side's medians, as medianOf gives them.
std::pair<Sample, Sample> inTurns(int n, const std::function<Sample()>& ours,
                                  const std::function<Sample()>& peer);

} // namespace vorlane::bench
