// The attachment's file name as the two header parameters that carry it.
#pragma once

#include <QByteArray>
#include <QString>

namespace vorlane::sendora {

// The Content-Disposition parameter: filename=... (a token, else a quoted
// string) when the name is printable ASCII, else filename*=UTF-8''... (RFC 2231, every
// byte outside the attribute characters as %XX). A file name holds at most
// 255 bytes, so the parameter fits on one header line without continuations.
QByteArray filenameParameter(const QString& name);

// The Content-Type parameter for readers that only know this one: name=...
// (as above) when the name is printable ASCII, else name="=?UTF-8?B?...?= ..." (RFC 2047
// encoded words of at most 75 characters, none splitting a character).
QByteArray nameParameter(const QString& name);

} // namespace vorlane::sendora
