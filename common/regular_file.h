// Opening a file that the host or the user named, without ever blocking on it.
#pragma once

#include <QString>

namespace vorlane {

// Opens path for reading only when it names a regular file (a link to one
// counts) and returns the descriptor, in blocking mode, which the caller
// closes; -1 otherwise. A FIFO with no writer, a device, a folder, an empty
// path or one holding a NUL (which would name another file) are refused
// without waiting on them.
int openRegularFile(const QString& path);

} // namespace vorlane
