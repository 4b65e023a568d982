// The seam to the settings files: a whole file read within a bound, and a file replaced in one
// piece.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vorlane::resolution {

// Settings files hold a section and a few short keys; a larger file is not one of them.
inline constexpr std::size_t maxSettingsFileBytes = 64 * 1024;

enum class FileState {
    Read,
    Missing,    // nothing by that name
    Unreadable, // a link, not a regular file, over maxSettingsFileBytes, or refused by the system
};

struct FileBytes {
    FileState state = FileState::Missing;
    std::string bytes; // the whole file when Read, else empty
};

class SettingsFiles {
public:
    virtual ~SettingsFiles() = default;

    // The file at path, never through a symbolic link in its last part.
    virtual FileBytes read(const std::string& path) = 0;

    // Puts a new file with these bytes in place of whatever has that name,
    // links included, in one step; false with nothing changed on failure.
    virtual bool replace(const std::string& path, std::string_view bytes) = 0;
};

} // namespace vorlane::resolution
