// The folder list over the files-and-folders seam.
#include "pictarn/ui/folder_list.h"

#include "pictarn/rules/file_name.h"
#include "pictarn/rules/path_rules.h"

#include <QFile>
#include <QStyle>

namespace vorlane::pictarn {
namespace {

constexpr int kPathRole = Qt::UserRole;

// The shown text carries the depth as leading blanks; a screen reader gets
// the bare folder name.
QListWidgetItem* folderItem(const QIcon& icon, int depth, const QByteArray& name,
                            const QByteArray& path, QListWidget* list) {
    const QString shown = shownName(name);
    auto* item = new QListWidgetItem(icon, QString(depth * 2, QLatin1Char(' ')) + shown, list);
    item->setData(kPathRole, path);
    item->setData(Qt::AccessibleTextRole, shown);
    return item;
}

} // namespace

FolderList::FolderList(FileSystem& files, QWidget* parent) : QListWidget(parent), files_(files) {
    connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        if (item)
            setPath(folderOf(item));
    });
}

QByteArray FolderList::folderOf(const QListWidgetItem* item) {
    return item ? item->data(kPathRole).toByteArray() : QByteArray();
}

bool FolderList::setPath(const QString& folder) {
    return setPath(QFile::encodeName(folder));
}

bool FolderList::setPath(const QByteArray& folder) {
    std::optional<FolderContents> contents = files_.listFolder(folder);
    if (!contents)
        return false;
    path_ = folder;

    clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    const std::vector<ChainStep> chain = folderChain(folder);
    int depth = 0;
    for (const ChainStep& step : chain)
        folderItem(open, depth++, step.name, step.path, this);
    setCurrentRow(int(chain.size()) - 1);

    std::vector<ListEntry> folders;
    folders.reserve(size_t(contents->folders.size()));
    for (const QByteArray& name : contents->folders)
        folders.push_back(listEntry(name));
    sortByName(folders);
    const QByteArray& base = chain.back().path;
    for (const ListEntry& entry : folders)
        folderItem(closed, depth, entry.bytes,
                   joinFolderAndName(base == "/" ? QByteArray() : base, entry.bytes), this);
    emit pathChanged();
    return true;
}

} // namespace vorlane::pictarn
