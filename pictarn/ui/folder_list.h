// A folder list: the chain of folders down to the current one, then its
// subfolders; opening an entry (double click, Enter) makes it current.
#pragma once

#include "pictarn/platform/file_system.h"

#include <QListWidget>

namespace vorlane::pictarn {

class FolderList : public QListWidget {
    Q_OBJECT
public:
    FolderList(FileSystem& files, QWidget* parent = nullptr);

    // The current folder, as the system's bytes.
    const QByteArray& path() const { return path_; }

    // Moves to folder and emits pathChanged; false, with the list left as it
    // was, when the folder cannot be read.
    bool setPath(const QByteArray& folder);
    // A folder given as text: its bytes in the system's file-name encoding.
    bool setPath(const QString& folder);

    // The folder an entry stands for.
    static QByteArray folderOf(const QListWidgetItem* item);

signals:
    void pathChanged();

private:
    FileSystem& files_;
    QByteArray path_;
};

} // namespace vorlane::pictarn
