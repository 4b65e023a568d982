// The folder list over the files-and-folders seam and the call queue.
#include "pictarn/ui/folder_list.h"

#include "common/call_queue.h"
#include "common/image_of_format.h"
#include "pictarn/rules/file_name.h"
#include "pictarn/rules/path_rules.h"

#include <QPixmap>

namespace vorlane::pictarn {
namespace {

constexpr int pathRole = Qt::UserRole;
constexpr int depthRole = Qt::UserRole + 1;

} // namespace

struct FolderList::Row {
    QString shown;
    QByteArray path;
    int depth = 0;
    bool open = false; // a folder of the chain, not a subfolder
};

FolderList::FolderList(FileSystem& files, vorlane::CallQueue& calls, QWidget* parent)
    : QListWidget(parent), files_(files), calls_(calls),
      // The program's own icons: asking the icon theme would read the
      // installed themes at start.
      open_(QPixmap::fromImage(imageOfFormat(QStringLiteral(":/pictarn/folder-open.xpm"), "xpm"))),
      closed_(
          QPixmap::fromImage(imageOfFormat(QStringLiteral(":/pictarn/folder-closed.xpm"), "xpm"))) {
    setUniformItemSizes(true);
    connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        if (item)
            setPath(folderOf(item));
    });
}

QByteArray FolderList::folderOf(const QListWidgetItem* item) {
    return item ? item->data(pathRole).toByteArray() : QByteArray();
}

int FolderList::depthOf(const QListWidgetItem* item) {
    return item ? item->data(depthRole).toInt() : 0;
}

void FolderList::setPath(const QString& folder) {
    setPath(folder.toUtf8());
}

void FolderList::setPath(const QByteArray& folder) {
    setPathToFirstReadable({folder});
}

void FolderList::setPathToFirstReadable(const QByteArrayList& folders) {
    const LatestRequest::Ticket ticket = latest_.next();
    FileSystem* files = &files_;
    calls_.post(this, [this, files, ticket, folders]() -> vorlane::CallQueue::Continuation {
        for (const QByteArray& folder : folders) {
            if (!ticket.current())
                return {};
            std::optional<FolderContents> contents = files->listFolder(folder);
            if (!contents)
                continue;
            // The rows are made here; the window only adds them.
            std::vector<Row> rows;
            const std::vector<ChainStep> chain = folderChain(folder);
            int depth = 0;
            for (const ChainStep& step : chain)
                rows.push_back({shownName(step.name), step.path, depth++, true});
            std::vector<ListEntry> subfolders;
            subfolders.reserve(size_t(contents->folders.size()));
            for (const QByteArray& name : contents->folders)
                subfolders.push_back(listEntry(name));
            sortByName(subfolders);
            const QByteArray& base = chain.back().path;
            for (const ListEntry& entry : subfolders)
                rows.push_back(
                    {entry.shown,
                     joinFolderAndName(base.endsWith('/') ? base.chopped(1) : base, entry.bytes),
                     depth, false});
            const int current = int(chain.size()) - 1;
            return [this, ticket, folder, rows = std::move(rows), current,
                    fileNames = std::move(contents->files)] {
                if (ticket.current())
                    show(folder, rows, current, fileNames);
            };
        }
        return {}; // none can be read: the list stays
    });
}

void FolderList::show(const QByteArray& folder, const std::vector<Row>& rows, int current,
                      const QByteArrayList& fileNames) {
    path_ = folder;
    fileNames_ = fileNames;
    setUpdatesEnabled(false);
    clear();
    // The shown text carries the depth as leading blanks; a screen reader
    // gets the bare folder name and the depth on its own. Each row gets its
    // data before it joins the list.
    for (const Row& row : rows) {
        auto* item = new QListWidgetItem(row.open ? open_ : closed_,
                                         QString(row.depth * 2, QLatin1Char(' ')) + row.shown);
        item->setData(pathRole, row.path);
        item->setData(depthRole, row.depth);
        item->setData(Qt::AccessibleTextRole, row.shown);
        item->setData(Qt::AccessibleDescriptionRole,
                      QStringLiteral("niveau %1").arg(row.depth + 1));
        addItem(item);
    }
    setCurrentRow(current);
    setUpdatesEnabled(true);
    emit pathChanged();
}

} // namespace vorlane::pictarn
