// Opening and reading a file that someone else named, without ever blocking on it.
#pragma once

#include "posix/file_result.h"
#include "posix/unique_fd.h"

#include <cstddef>
#include <string>

namespace vorlane::posix {

// Whether a symbolic link in the last part of the path is followed. Links in
// the folders on the way are always followed.
enum class FinalLink { Follow, Refuse };

// Opens path (bytes, as the file system stores names) for reading when it
// names a regular file, and returns the descriptor in blocking mode. A FIFO
// with no writer, a device, a folder or a socket is refused as NotRegularFile
// without waiting on it; so is a final link when `link` is Refuse. An empty
// path, or one holding a NUL (which would name another file), is Missing.
FileResult<UniqueFd> openRegularFile(const std::string& path, FinalLink link = FinalLink::Follow);

// Reads the rest of the open descriptor, at most maxBytes: one byte more is
// TooLarge, a read error Unreadable. Nothing partial is returned.
FileResult<std::string> readAtMost(int fd, std::size_t maxBytes);

// openRegularFile() followed by readAtMost(): the whole file, of at most
// maxBytes bytes. A file of exactly maxBytes is read; an empty one gives "".
FileResult<std::string> readRegularFile(const std::string& path, std::size_t maxBytes,
                                        FinalLink link = FinalLink::Follow);

} // namespace vorlane::posix
