// The settings files on a POSIX file system.
#pragma once

#include "resolution/rules/settings_files.h"

namespace vorlane::resolution {

// Reads only regular files of at most maxSettingsFileBytes, never through a
// symbolic link and never blocking on a FIFO or a device. Replaces a file by
// writing a new one beside it, flushed to disk and renamed over the old name,
// so that the file is never found half written; the new file's mode is 0644
// less the umask, whatever the old one had.
class PosixSettingsFiles final : public SettingsFiles {
public:
    FileBytes read(const std::string& path) override;
    bool replace(const std::string& path, std::string_view bytes) override;
};

} // namespace vorlane::resolution
