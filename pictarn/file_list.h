// A file list: the files of one folder that match a pattern, by name.
#pragma once

#include "pictarn/file_system.h"

#include <QListWidget>
#include <vector>

namespace vorlane::pictarn {

class FileList : public QListWidget {
    Q_OBJECT
public:
    // pattern: ";"-separated wildcards, empty for every file.
    FileList(FileSystem& files, QString pattern, QWidget* parent = nullptr);

    const QString& path() const { return path_; }
    // Shows the matching files of folder; an unreadable folder shows none.
    void setPath(const QString& folder);
    // Reads the folder again (the selection is lost).
    void refresh();

    QStringList names() const;
    std::vector<bool> selectionFlags() const;

private:
    FileSystem& files_;
    QString pattern_;
    QString path_;
};

} // namespace vorlane::pictarn
