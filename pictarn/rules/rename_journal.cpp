// The renamer's journal and the undo it gives.
#include "pictarn/rules/rename_journal.h"

#include <algorithm>

namespace vorlane::pictarn {
namespace {

// "/a/b", "/a/b/" and "/a//b" are one folder.
QByteArray sameFolderKey(const QByteArray& folder) {
    QByteArray key;
    key.reserve(folder.size());
    for (const char c : folder)
        if (c != '/' || !key.endsWith('/'))
            key += c;
    while (key.size() > 1 && key.endsWith('/'))
        key.chop(1);
    return key;
}

} // namespace

RenameJournal journalOf(const QByteArray& folder, const std::vector<PlannedRename>& planned,
                        const std::vector<RenameResult>& results) {
    RenameJournal journal{folder, {}};
    const size_t n = std::min(planned.size(), results.size());
    for (size_t i = 0; i < n; ++i)
        if (results[i] == RenameResult::Done)
            journal.done.push_back(planned[i]);
    return journal;
}

std::vector<PlannedRename> undoPlan(const RenameJournal& journal, const QByteArray& folder) {
    std::vector<PlannedRename> undo;
    if (journal.empty() || sameFolderKey(journal.folder) != sameFolderKey(folder))
        return undo;
    undo.reserve(journal.done.size());
    for (auto it = journal.done.rbegin(); it != journal.done.rend(); ++it)
        undo.push_back({it->newName, it->oldName, it->file});
    return undo;
}

} // namespace vorlane::pictarn
