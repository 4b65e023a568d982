// Starting a program as a child process with a chosen environment and descriptors.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace vorlane::posix {

// The environment a child gets: the "NAME=value" entries of base, less the
// names in unsetEnv, with the entries of setEnv added or replacing those of
// the same name. Sorted by name; entries without "=" are dropped.
std::vector<std::string> mergedEnvironment(const char* const* base,
                                           const std::vector<std::string>& setEnv,
                                           const std::vector<std::string>& unsetEnv = {});

// The file a bare program name stands for, searched on $PATH as execvp()
// would; empty when none is executable.
std::string findOnPath(const std::string& name);

struct SpawnOptions {
    std::vector<std::string> argv;     // argv[0] is looked up on PATH when it holds no '/'
    std::vector<std::string> setEnv;   // "NAME=value", over this process's environment
    std::vector<std::string> unsetEnv; // names left out of it
    int stdinFd = -1;                  // -1: the child shares this process's
    int stdoutFd = -1;
    int stderrFd = -1;
    std::vector<int> inheritFds;  // further descriptors the child keeps; all others are closed
    std::string workingDirectory; // empty: this process's
};

struct Spawned {
    pid_t pid = -1;    // -1 when nothing was started
    std::string error; // why, then
};

// Forks and executes the program in a process group of its own (so that one
// signal to the group reaches whatever it starts), with the signal mask
// emptied and SIGPIPE and SIGXFSZ back to their defaults (this process may
// ignore them, to see a failed write instead). Everything is prepared before
// fork(): the child runs only async-signal-safe calls, so this is safe in a
// process with threads. The caller reaps the child. A program that cannot be
// executed after the fork ends with status 127 (126: no working directory).
Spawned spawnProcess(const SpawnOptions& options);

} // namespace vorlane::posix
