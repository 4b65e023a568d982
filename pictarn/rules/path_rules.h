// Rules of the drive, folder and file lists: patterns, order, the folder
// chain, joins, and which mounted file systems a user browses.
#pragma once

#include "pictarn/rules/file_name.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <vector>

namespace vorlane::pictarn {

// The viewer's file list pattern.
inline const QString picturePattern = QStringLiteral("*.jpg;*.bmp;*.jpeg");

// ";"-separated wildcards, matched letter case aside; an empty pattern
// matches every name. Built once per listing: a folder may hold thousands.
class FilePattern {
public:
    explicit FilePattern(const QString& pattern);
    bool matches(const QString& name) const;

private:
    std::vector<QRegularExpression> wildcards_;
};

inline bool matchesFilePattern(const QString& name, const QString& pattern) {
    return FilePattern(pattern).matches(name);
}

// The order the lists show: by shown name, letter case aside (ties by the
// exact text, then by the bytes).
void sortByName(std::vector<ListEntry>& entries);

struct ChainStep {
    QByteArray name; // the folder's own name ("/" for the root)
    QByteArray path;
};

// The folders from "/" down to folder, itself included; "." and ".." steps
// are resolved, empty ones dropped. A Windows path ("C:/...", "c:\\...")
// starts at its drive ("C:", whose path is "C:/"), "\\" separating as "/".
std::vector<ChainStep> folderChain(const QByteArray& folder);

// Folder, "/" and name: a folder that already ends with "/" gives a doubled
// separator, which the system reads as one.
QByteArray joinFolderAndName(const QByteArray& folder, const QByteArray& name);

// The file systems the drive list offers besides the root folder: the
// system's root and media mounted for the user; not the kernel's and
// runtime's own mounts.
bool isBrowsableMount(const QString& rootPath);

} // namespace vorlane::pictarn
