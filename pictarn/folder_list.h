// A folder list: the chain of folders down to the current one, then its
// subfolders; opening an entry (double click, Enter) makes it current.
#pragma once

#include "pictarn/file_system.h"

#include <QListWidget>

namespace vorlane::pictarn {

class FolderList : public QListWidget {
    Q_OBJECT
public:
    FolderList(FileSystem& files, QWidget* parent = nullptr);

    const QString& path() const { return path_; }

    // Moves to folder and emits pathChanged; false, with the list left as it
    // was, when the folder cannot be read.
    bool setPath(const QString& folder);

signals:
    void pathChanged();

private:
    FileSystem& files_;
    QString path_;
};

} // namespace vorlane::pictarn
