// Reading the printer list and the chosen printer's fields out of profile texts.
#pragma once

#include <QString>
#include <QStringList>

namespace vorlane::spoolet {

inline constexpr int keyNamesBufferSize = 8102;
inline constexpr int valueBufferSize = 1024;

// What the profile copies for a section's key names into a buffer of `size`
// characters: each name followed by a NUL. When they do not fit, the last name
// is cut and size - 2 characters are returned, the last without its NUL.
QString profileKeyNamesBuffer(const QStringList& names, int size = keyNamesBufferSize);

// Cuts the first name off a NUL-separated list: the text before the first NUL,
// the list keeping what follows. Without a NUL: empty, the list unchanged.
QString GetNextKey(QString& text);

// The names of a key list, in order. A name cut short by the buffer (no
// closing NUL) is dropped: it names no printer.
QStringList keyNamesFromBuffer(QString keys);

// A key's value as the profile leaves it in a buffer of `size` characters:
// the value (cut to fit), a NUL, then blanks up to the end.
QString profileValueBuffer(const QString& value, int size = valueBufferSize);

struct PrinterPorts {
    QString driver;
    QString port;
};

// Driver: the text before the first comma; port: the text between the first
// and the second comma. Either stays empty when its comma is missing.
PrinterPorts ParsePrinterPorts(const QString& value);

// The "Device" value naming the default printer: name,driver,port.
QString deviceValue(const QString& name, const QString& driver, const QString& port);

} // namespace vorlane::spoolet
