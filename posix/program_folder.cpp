// The running program's folder through /proc/self/exe.
#include "posix/program_folder.h"

#include <climits>
#include <string>
#include <unistd.h>
#include <vector>

namespace vorlane::posix {

std::optional<std::filesystem::path> programFolder() {
    std::vector<char> buffer(PATH_MAX);
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    // A result that fills the buffer may have been cut.
    if (n <= 0 || static_cast<std::size_t>(n) >= buffer.size())
        return std::nullopt;
    return std::filesystem::path(std::string(buffer.data(), static_cast<std::size_t>(n)))
        .parent_path();
}

} // namespace vorlane::posix
