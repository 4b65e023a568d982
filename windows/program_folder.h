// The folder of the running program, on Windows.
#pragma once

#include <filesystem>
#include <optional>

namespace vorlane::win32 {

// The folder holding this process's executable (GetModuleFileNameW); nothing
// when the system cannot tell. Needs no Qt application object.
std::optional<std::filesystem::path> programFolder();

} // namespace vorlane::win32
