// A file list: the files of one folder that match a pattern, by name, read off
// the window's thread and shown in one step.
#pragma once

#include "pictarn/platform/file_system.h"
#include "pictarn/rules/file_name.h"
#include "pictarn/ui/latest_request.h"

#include <QListWidget>
#include <optional>
#include <vector>

namespace vorlane {
class CallQueue;
}

namespace vorlane::pictarn {

class FileList : public QListWidget {
    Q_OBJECT
public:
    // pattern: ";"-separated wildcards, empty for every file; matched
    // against the shown names.
    FileList(FileSystem& files, vorlane::CallQueue& calls, QString pattern,
             QWidget* parent = nullptr);

    // The folder shown, as the system's bytes (the one asked for last, until
    // it is read).
    const QByteArray& path() const { return path_; }
    // Shows the matching files of folder once they are read; an unreadable
    // folder shows none. A newer request supersedes one not yet shown.
    void setPath(const QByteArray& folder);
    // Shows the matching files among names, the files of folder as just
    // read elsewhere, without reading the folder again.
    void setPath(const QByteArray& folder, const QByteArrayList& names);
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

signals:
    // The list shows a folder's contents as they were just read.
    void refreshed();
    // The current row moved by a key (arrows, Page Down ...): never by the
    // focus coming in, which makes the first row current on its own.
    void currentMovedByKey(QListWidgetItem* current);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Matches and sorts names (read from the folder when there are none
    // given) off the window's thread, then shows them.
    void load(std::optional<QByteArrayList> names);
    // The rows as they are shown, in order, and the name bytes of each.
    struct Rows {
        QStringList texts;
        std::vector<QByteArray> bytes;
    };
    void show(const QByteArray& folder, Rows rows);

    FileSystem& files_;
    vorlane::CallQueue& calls_;
    QString pattern_;
    QByteArray path_; // the folder the rows are of
    // Each row's name bytes, by row: the rows are never sorted or moved, and
    // only show() adds or removes them.
    std::vector<QByteArray> bytes_;
    QByteArray wanted_; // the folder asked for last
    LatestRequest latest_;
};

} // namespace vorlane::pictarn
