// Reading a file that someone else named, within a bound, on Windows.
#pragma once

#include "posix/file_result.h"

#include <cstddef>
#include <string>

namespace vorlane::win32 {

using posix::FileError;
using posix::FileResult;

// The whole file named path (UTF-16, as Windows names files), of at most
// maxBytes bytes: one byte more is TooLarge and nothing is returned. Only a
// file on a disk is read: a folder, a pipe, a console or a device such as
// NUL is NotRegularFile, without waiting on it. An empty path, or one holding
// a NUL, is Missing. A file of exactly maxBytes is read; an empty one gives "".
FileResult<std::string> readRegularFile(const std::wstring& path, std::size_t maxBytes);

} // namespace vorlane::win32
