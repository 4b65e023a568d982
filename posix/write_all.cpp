// Writing a whole buffer, short writes and signals included.
#include "posix/write_all.h"

#include <cerrno>
#include <unistd.h>

namespace vorlane::posix {

bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0) {
            errno = EIO; // write() promised progress and made none
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace vorlane::posix
