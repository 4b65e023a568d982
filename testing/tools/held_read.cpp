// Preloaded into a program under test: its first read of one file waits for the test.
//
// VORLANE_HELD_FILE names the file, VORLANE_HELD_GATE a FIFO that the test
// made. The first read of the file opens the gate for reading, which the test
// sees as its own open of the gate for writing (O_NONBLOCK) succeeding, and
// waits there until the test closes its end; it then reads as usual. So a
// test knows that the program is inside that read, and for as long as it
// likes, without reading a clock. Every other read passes straight through.
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::atomic<bool> gateUsed{false};

bool isHeldFile(int fd) {
    const char* held = std::getenv("VORLANE_HELD_FILE");
    struct stat file {};
    struct stat opened {};
    return held && ::stat(held, &file) == 0 && ::fstat(fd, &opened) == 0 &&
           S_ISREG(opened.st_mode) && file.st_dev == opened.st_dev && file.st_ino == opened.st_ino;
}

// Waits at the gate once, on the first read of the held file; the reads of
// any other descriptor, and the later ones of the file, do not wait.
void waitAtGateOnFirstRead(int fd, ssize_t (*next)(int, void*, size_t)) {
    if (gateUsed.load() || !isHeldFile(fd) || gateUsed.exchange(true))
        return;
    const char* gatePath = std::getenv("VORLANE_HELD_GATE");
    if (!gatePath)
        return;
    const int gate = ::open(gatePath, O_RDONLY | O_CLOEXEC); // waits for the test's end
    if (gate < 0)
        return;
    // Anything the test writes is ignored: the end of the gate lets the read go.
    char byte;
    for (;;) {
        const ssize_t n = next(gate, &byte, 1);
        if (n == 0 || (n < 0 && errno != EINTR))
            break;
    }
    ::close(gate);
}

} // namespace

extern "C" ssize_t read(int fd, void* buffer, size_t count) {
    using Read = ssize_t (*)(int, void*, size_t);
    static const auto next = reinterpret_cast<Read>(::dlsym(RTLD_NEXT, "read"));
    waitAtGateOnFirstRead(fd, next);
    return next(fd, buffer, count);
}

// What read() becomes in a program built with _FORTIFY_SOURCE when the
// buffer's size is known.
extern "C" ssize_t __read_chk(int fd, void* buffer, size_t count, size_t bufferSize) {
    using Read = ssize_t (*)(int, void*, size_t);
    using ReadChecked = ssize_t (*)(int, void*, size_t, size_t);
    static const auto nextRead = reinterpret_cast<Read>(::dlsym(RTLD_NEXT, "read"));
    static const auto next = reinterpret_cast<ReadChecked>(::dlsym(RTLD_NEXT, "__read_chk"));
    waitAtGateOnFirstRead(fd, nextRead);
    return next(fd, buffer, count, bufferSize);
}
