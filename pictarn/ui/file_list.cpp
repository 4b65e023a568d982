// The file list over the files-and-folders seam and the call queue.
#include "pictarn/ui/file_list.h"

#include "common/call_queue.h"
#include "pictarn/rules/path_rules.h"

#include <QKeyEvent>

namespace vorlane::pictarn {
namespace {

// The name's bytes ride with each row; the row's text is only shown.
constexpr int nameRole = Qt::UserRole;

// A row holding its name's bytes itself: 100 000 rows then each spare a
// stored value of their own.
class NameItem : public QListWidgetItem {
public:
    explicit NameItem(const ListEntry& entry) : QListWidgetItem(entry.shown), bytes_(entry.bytes) {}

    QVariant data(int role) const override {
        return role == nameRole ? QVariant(bytes_) : QListWidgetItem::data(role);
    }
    QListWidgetItem* clone() const override { return new NameItem(*this); }

private:
    QByteArray bytes_;
};

} // namespace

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
                    std::vector<ListEntry> shown;
                    std::optional<QByteArrayList> read = names;
                    if (!read) {
                        if (std::optional<FolderContents> contents = files->listFolder(folder))
                            read = std::move(contents->files);
                    }
                    if (read) {
                        shown.reserve(size_t(read->size()));
                        const FilePattern matcher(pattern);
                        for (const QByteArray& name : *read) {
                            ListEntry entry = listEntry(name);
                            if (matcher.matches(entry.shown))
                                shown.push_back(std::move(entry));
                        }
                        sortByName(shown);
                    }
                    return [this, ticket, folder, shown = std::move(shown)] {
                        if (ticket.current())
                            show(folder, shown);
                    };
                });
}

void FileList::show(const QByteArray& folder, const std::vector<ListEntry>& entries) {
    path_ = folder;
    setUpdatesEnabled(false);
    clear();
    // Each row gets its data before it joins the list: a row changed after
    // it is in costs the view a round of its own.
    for (const ListEntry& entry : entries)
        addItem(new NameItem(entry));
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
    return {it->data(nameRole).toByteArray(), it->text()};
}

QByteArray FileList::filePath(const QListWidgetItem* item) const {
    return item ? joinFolderAndName(path_, item->data(nameRole).toByteArray()) : QByteArray();
}

QByteArrayList FileList::nameBytes() const {
    QByteArrayList result;
    result.reserve(count());
    for (int i = 0; i < count(); ++i)
        result.push_back(item(i)->data(nameRole).toByteArray());
    return result;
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
