// Test helper: mounts through the system calls, unmounted by the owner's destructor.
#include "resolution/tests/scoped_mount.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>
#include <vector>

namespace vorlane::resolution::testing {

std::unique_ptr<ScopedMount> ScopedMount::tmpfs(const std::filesystem::path& at, std::size_t bytes,
                                                std::string& why) {
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
    if (::mount("tmpfs", at.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
        why = std::string("cannot mount a tmpfs here: ") + std::strerror(errno);
        return nullptr;
    }
    return std::unique_ptr<ScopedMount>(new ScopedMount(at));
}

std::unique_ptr<ScopedMount> ScopedMount::readOnly(const std::filesystem::path& at,
                                                   std::string& why) {
    if (::mount(at.c_str(), at.c_str(), nullptr, MS_BIND, nullptr) != 0) {
        why = std::string("cannot bind-mount here: ") + std::strerror(errno);
        return nullptr;
    }
    auto mounted = std::unique_ptr<ScopedMount>(new ScopedMount(at));
    if (::mount(nullptr, at.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
        why = std::string("cannot make the bind mount read-only: ") + std::strerror(errno);
        return nullptr;
    }
    return mounted;
}

ScopedMount::~ScopedMount() {
    // A program still holding a file there (it was killed at a time-out) must
    // not keep the mount alive after the test.
    if (::umount2(at_.c_str(), 0) != 0)
        ::umount2(at_.c_str(), MNT_DETACH);
}

void fillUp(const std::filesystem::path& folder) {
    const std::string path = (folder / "filler").string();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    const std::vector<char> block(4096, 'f');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    // The last partial block too, byte by byte.
    while (::write(fd, block.data(), 1) > 0) {
    }
    ::close(fd);
}

} // namespace vorlane::resolution::testing
