// A file list: the files of one folder that match a pattern, by name.
#pragma once

#include "pictarn/platform/file_system.h"
#include "pictarn/rules/file_name.h"

#include <QListWidget>
#include <vector>

namespace vorlane::pictarn {

class FileList : public QListWidget {
    Q_OBJECT
public:
    // pattern: ";"-separated wildcards, empty for every file; matched
    // against the shown names.
    FileList(FileSystem& files, QString pattern, QWidget* parent = nullptr);

    // The folder shown, as the system's bytes.
    const QByteArray& path() const { return path_; }
    // Shows the matching files of folder; an unreadable folder shows none.
    void setPath(const QByteArray& folder);
    // Reads the folder again (the selection is lost).
    void refresh();

    // The entry of a row: the name's bytes and its shown text.
    ListEntry entry(int row) const;
    // The full path of a row's file (folder, "/", name), as bytes.
    QByteArray filePath(const QListWidgetItem* item) const;

    // Every entry's shown text, in list order.
    QStringList names() const;
    // Every entry's name bytes, in list order.
    QByteArrayList nameBytes() const;
    std::vector<bool> selectionFlags() const;

private:
    FileSystem& files_;
    QString pattern_;
    QByteArray path_;
};

} // namespace vorlane::pictarn
