// A name's bytes on Windows: the UTF-8 form of its UTF-16 name, as the windows make them.
#pragma once

#include <QByteArray>
#include <QString>
#include <string>

namespace vorlane::pictarn {

// The windows store a typed name as its UTF-8 form and show names as UTF-8,
// so the seam reads and gives names that way, whatever the code page holds.
inline std::wstring wideName(const QByteArray& bytes) {
    return QString::fromUtf8(bytes).toStdWString();
}

inline QByteArray nameBytes(const QString& name) {
    return name.toUtf8();
}

} // namespace vorlane::pictarn
