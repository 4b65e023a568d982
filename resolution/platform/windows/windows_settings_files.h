// The settings files on Windows, named in UTF-16 end to end.
#pragma once

#include "resolution/rules/settings_files.h"

#include <optional>
#include <string>

namespace vorlane::resolution {

// The wide name of a UTF-8 path; nothing when the bytes are not UTF-8 or
// hold a NUL.
std::optional<std::wstring> widePath(const std::string& path);

// Reads only files on a disk of at most maxSettingsFileBytes, never a folder,
// a device or a pipe, and never through a link or another reparse point.
// Replaces a file by writing a new one beside it, flushed to disk and moved
// over the old name, so that the file is never found half written; a link in
// the old name's place is replaced, never written through.
class WindowsSettingsFiles final : public SettingsFiles {
public:
    FileBytes read(const std::string& path) override;
    bool replace(const std::string& path, std::string_view bytes) override;
};

} // namespace vorlane::resolution
