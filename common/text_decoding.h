// Turns the bytes of a file written by the host into text.
#pragma once

#include <QByteArray>
#include <QString>

namespace vorlane {

// UTF-8 when the bytes are valid UTF-8, else Windows-1252 (the code page the
// host application writes its files in). Every byte becomes a character: a
// NUL or a line break is kept as it is.
QString decodeFileText(const QByteArray& bytes);

} // namespace vorlane
