// Turns the bytes of a file written by the host into text.
#pragma once

#include <QByteArray>
#include <QString>

namespace vorlane {

// As its byte-order mark says (UTF-8, UTF-16LE or UTF-16BE; the mark itself
// is not part of the text). Without a mark: UTF-8 when the bytes are valid
// UTF-8, else Windows-1252 (the code page the host application writes its
// files in). Every byte becomes a character: a NUL or a line break is kept as
// it is.
QString decodeFileText(const QByteArray& bytes);

} // namespace vorlane
