// The folder list over the files-and-folders seam.
#include "pictarn/folder_list.h"

#include "pictarn/path_rules.h"

#include <QDir>
#include <QStyle>

namespace vorlane::pictarn {
namespace {

constexpr int kPathRole = Qt::UserRole;

} // namespace

FolderList::FolderList(FileSystem& files, QWidget* parent) : QListWidget(parent), files_(files) {
    connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        if (item)
            setPath(item->data(kPathRole).toString());
    });
}

bool FolderList::setPath(const QString& folder) {
    std::optional<FolderContents> contents = files_.listFolder(folder);
    if (!contents)
        return false;
    path_ = folder;

    clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    const std::vector<ChainStep> chain = folderChain(folder);
    int depth = 0;
    for (const ChainStep& step : chain) {
        auto* item =
            new QListWidgetItem(open, QString(depth * 2, QLatin1Char(' ')) + step.name, this);
        item->setData(kPathRole, step.path);
        ++depth;
    }
    setCurrentRow(int(chain.size()) - 1);
    sortByName(contents->folders);
    const QString indent(depth * 2, QLatin1Char(' '));
    const QString base = chain.back().path;
    for (const QString& name : contents->folders) {
        auto* item = new QListWidgetItem(closed, indent + name, this);
        item->setData(kPathRole, QDir::cleanPath(joinFolderAndName(base, name)));
    }
    emit pathChanged();
    return true;
}

} // namespace vorlane::pictarn
