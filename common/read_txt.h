// The whole-file reader used for the host's request files.
#pragma once

#include "posix/file_result.h"

#include <QByteArray>
#include <QString>
#include <cstddef>

namespace vorlane {

// Why a request file gave no text: Missing, NotRegularFile (a folder, a FIFO,
// a device), Unreadable, or TooLarge (more bytes than the caller's bound).
using ReadError = posix::FileError;

// Reads the file whose path is Chemin immediately followed by Fichier: nothing
// is inserted between the two texts, so the folder text brings its own
// trailing separator. Returns every character of the file as it is stored
// (see decodeFileText), or why it cannot: a file of more than maxBytes bytes
// is TooLarge and none of it is read. An empty file gives an empty text, not
// a failure.
posix::FileResult<QString> ReadTxT(const QString& Chemin, const QString& Fichier,
                                   std::size_t maxBytes);

// The same read on a path given as bytes, as the file system names it, and
// giving the file's bytes undecoded: for contents that are file names.
posix::FileResult<QByteArray> readRequestBytes(const QByteArray& path, std::size_t maxBytes);

} // namespace vorlane
