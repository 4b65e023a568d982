// The folder of the running program.
#pragma once

#include <filesystem>
#include <optional>

namespace vorlane::posix {

// The folder holding the executable of this process, as the kernel reports
// it through /proc/self/exe (absolute, links resolved); nothing when that
// cannot be read. Needs no Qt application object.
std::optional<std::filesystem::path> programFolder();

} // namespace vorlane::posix
