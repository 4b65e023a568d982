// The file list over the files-and-folders seam.
#include "pictarn/ui/file_list.h"

#include "pictarn/rules/path_rules.h"

namespace vorlane::pictarn {
namespace {

// The name's bytes ride with each row; the row's text is only shown.
constexpr int kNameRole = Qt::UserRole;

} // namespace

FileList::FileList(FileSystem& files, QString pattern, QWidget* parent)
    : QListWidget(parent), files_(files), pattern_(std::move(pattern)) {}

void FileList::setPath(const QByteArray& folder) {
    path_ = folder;
    refresh();
}

void FileList::refresh() {
    clear();
    const std::optional<FolderContents> contents = files_.listFolder(path_);
    if (!contents)
        return;
    std::vector<ListEntry> shown;
    shown.reserve(size_t(contents->files.size()));
    const FilePattern pattern(pattern_);
    for (const QByteArray& name : contents->files) {
        ListEntry entry = listEntry(name);
        if (pattern.matches(entry.shown))
            shown.push_back(std::move(entry));
    }
    sortByName(shown);
    for (const ListEntry& entry : shown) {
        auto* item = new QListWidgetItem(entry.shown, this);
        item->setData(kNameRole, entry.bytes);
    }
    setCurrentRow(-1);
    clearSelection();
}

ListEntry FileList::entry(int row) const {
    const QListWidgetItem* it = item(row);
    if (!it)
        return {};
    return {it->data(kNameRole).toByteArray(), it->text()};
}

QByteArray FileList::filePath(const QListWidgetItem* item) const {
    return item ? joinFolderAndName(path_, item->data(kNameRole).toByteArray()) : QByteArray();
}

QByteArrayList FileList::nameBytes() const {
    QByteArrayList result;
    result.reserve(count());
    for (int i = 0; i < count(); ++i)
        result.push_back(item(i)->data(kNameRole).toByteArray());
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
