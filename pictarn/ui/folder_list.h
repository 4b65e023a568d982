// A folder list: the chain of folders down to the current one, then its
// subfolders; opening an entry (double click, Enter) makes it current. Folders
// are read off the window's thread and shown in one step.
#pragma once

#include "pictarn/platform/file_system.h"
#include "pictarn/ui/latest_request.h"

#include <QByteArrayList>
#include <QIcon>
#include <QListWidget>

namespace vorlane {
class CallQueue;
}

namespace vorlane::pictarn {

class FolderList : public QListWidget {
    Q_OBJECT
public:
    FolderList(FileSystem& files, vorlane::CallQueue& calls, QWidget* parent = nullptr);

    // The current folder, as the system's bytes.
    const QByteArray& path() const { return path_; }
    // The files of that folder, as read with it (unsorted).
    const QByteArrayList& fileNames() const { return fileNames_; }

    // Moves to folder once it is read, and emits pathChanged; a folder that
    // cannot be read leaves the list as it was. A newer request supersedes
    // one not yet shown.
    void setPath(const QByteArray& folder);
    // A folder given as text: its bytes in the system's file-name encoding.
    void setPath(const QString& folder);
    // Moves to the first of folders that can be read.
    void setPathToFirstReadable(const QByteArrayList& folders);

    // The folder an entry stands for.
    static QByteArray folderOf(const QListWidgetItem* item);
    // How deep in the chain an entry stands (the root is 0).
    static int depthOf(const QListWidgetItem* item);

signals:
    void pathChanged();

private:
    struct Row;
    void show(const QByteArray& folder, const std::vector<Row>& rows, int current,
              const QByteArrayList& fileNames);

    FileSystem& files_;
    vorlane::CallQueue& calls_;
    QByteArray path_;
    QByteArrayList fileNames_;
    LatestRequest latest_;
    QIcon open_;
    QIcon closed_;
};

} // namespace vorlane::pictarn
