// File names as the system holds them (bytes) and the text the lists show for them.
#pragma once

#include <QByteArray>
#include <QString>

namespace vorlane::pictarn {

// One entry of a folder or file list: the exact bytes that every operation
// on the file uses, and the text shown for it.
struct ListEntry {
    QByteArray bytes;
    QString shown;
};

// The text shown for a name or a path. Valid UTF-8 reads as itself; every
// byte that is not part of valid UTF-8 reads "\xHH" (upper-case hex), and a
// backslash that would otherwise read as the start of such an escape (one
// followed by "x" or by another backslash) is doubled. So two different
// names are never shown alike, and U+FFFD in a name stays U+FFFD.
QString shownName(const QByteArray& bytes);

inline ListEntry listEntry(const QByteArray& bytes) {
    return {bytes, shownName(bytes)};
}

} // namespace vorlane::pictarn
