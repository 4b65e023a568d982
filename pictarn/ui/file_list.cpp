// The file list over the files-and-folders seam and the call queue.
#include "pictarn/ui/file_list.h"

#include "common/call_queue.h"
#include "pictarn/rules/path_rules.h"

#include <QKeyEvent>

namespace vorlane::pictarn {

FileList::FileList(FileSystem& files, vorlane::CallQueue& calls, QString pattern, QWidget* parent)
    : QListWidget(parent), files_(files), calls_(calls), pattern_(std::move(pattern)) {
    // Every row one line high: the view need not measure each of 100 000.
    setUniformItemSizes(true);
}

void FileList::setPath(const QByteArray& folder) {
    wanted_ = folder;
    refresh();
}

void FileList::setPath(const QByteArray& folder, const QByteArrayList& names) {
    wanted_ = folder;
    load(names);
}

void FileList::refresh() {
    load(std::nullopt);
}

void FileList::load(std::optional<QByteArrayList> names) {
    const LatestRequest::Ticket ticket = latest_.next();
    FileSystem* files = &files_;
    calls_.post(this,
                [this, files, ticket, folder = wanted_, pattern = pattern_,
                 names = std::move(names)]() -> vorlane::CallQueue::Continuation {
                    if (!ticket.current())
                        return {};
                    // Read, matched and sorted here; the window only adds the rows.
                    Rows shown;
                    std::optional<QByteArrayList> read = names;
                    if (!read) {
                        if (std::optional<FolderContents> contents = files->listFolder(folder))
                            read = std::move(contents->files);
                    }
                    if (read) {
                        std::vector<ListEntry> entries;
                        entries.reserve(size_t(read->size()));
                        const FilePattern matcher(pattern);
                        for (const QByteArray& name : *read) {
                            ListEntry entry = listEntry(name);
                            if (matcher.matches(entry.shown))
                                entries.push_back(std::move(entry));
                        }
                        sortByName(entries);
                        shown.texts.reserve(qsizetype(entries.size()));
                        shown.bytes.reserve(entries.size());
                        for (ListEntry& entry : entries) {
                            shown.texts.push_back(std::move(entry.shown));
                            shown.bytes.push_back(std::move(entry.bytes));
                        }
                    }
                    return [this, ticket, folder, shown = std::move(shown)]() mutable {
                        if (ticket.current())
                            show(folder, std::move(shown));
                    };
                });
}

void FileList::show(const QByteArray& folder, Rows rows) {
    path_ = folder;
    setUpdatesEnabled(false);
    clear();
    // All rows join the list in one insertion, which the view takes in as
    // one change; added one by one, each would cost it a round of its own.
    bytes_ = std::move(rows.bytes);
    insertItems(0, rows.texts);
    setCurrentRow(-1);
    clearSelection();
    setUpdatesEnabled(true);
    emit refreshed();
}

void FileList::keyPressEvent(QKeyEvent* event) {
    QListWidgetItem* before = currentItem();
    QListWidget::keyPressEvent(event);
    if (currentItem() != before)
        emit currentMovedByKey(currentItem());
}

ListEntry FileList::entry(int row) const {
    const QListWidgetItem* it = item(row);
    if (!it)
        return {};
    return {bytes_[size_t(row)], it->text()};
}

QByteArray FileList::filePath(const QListWidgetItem* item) const {
    // row() is -1 for an item of no list, or of another.
    const int at = item ? row(item) : -1;
    return at < 0 ? QByteArray() : joinFolderAndName(path_, bytes_[size_t(at)]);
}

QByteArrayList FileList::nameBytes() const {
    return QByteArrayList(bytes_.begin(), bytes_.end());
}

QStringList FileList::names() const {
    QStringList result;
    result.reserve(count());
    for (int i = 0; i < count(); ++i)
        result.push_back(item(i)->text());
    return result;
}

std::vector<bool> FileList::selectionFlags() const {
    std::vector<bool> flags(size_t(count()), false);
    for (int i = 0; i < count(); ++i)
        flags[size_t(i)] = item(i)->isSelected();
    return flags;
}

} // namespace vorlane::pictarn
