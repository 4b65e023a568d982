// The file list over the files-and-folders seam.
#include "pictarn/file_list.h"

#include "pictarn/path_rules.h"

namespace vorlane::pictarn {

FileList::FileList(FileSystem& files, QString pattern, QWidget* parent)
    : QListWidget(parent), files_(files), pattern_(std::move(pattern)) {}

void FileList::setPath(const QString& folder) {
    path_ = folder;
    refresh();
}

void FileList::refresh() {
    clear();
    const std::optional<FolderContents> contents = files_.listFolder(path_);
    if (!contents)
        return;
    QStringList shown;
    shown.reserve(contents->files.size());
    const FilePattern pattern(pattern_);
    for (const QString& name : contents->files)
        if (pattern.matches(name))
            shown.push_back(name);
    sortByName(shown);
    addItems(shown);
    setCurrentRow(-1);
    clearSelection();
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
