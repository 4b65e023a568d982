// What the last run did, kept so that it can be taken back.
#pragma once

#include "pictarn/rules/rename_plan.h"
#include "pictarn/rules/rename_result.h"

#include <QByteArray>
#include <vector>

namespace vorlane::pictarn {

struct RenameJournal {
    QByteArray folder;               // the folder the run worked in
    std::vector<PlannedRename> done; // the renames carried out, in run order

    bool empty() const { return done.empty(); }
};

// The journal of a run from its plan and the result of each planned rename
// (one result per rename, in the same order): only the renames that were
// done are kept.
RenameJournal journalOf(const QByteArray& folder, const std::vector<PlannedRename>& planned,
                        const std::vector<RenameResult>& results);

// The renames that take the journal back when the renamer shows folder: each
// file from its new name to its old one, last first. None for a journal of
// another folder.
std::vector<PlannedRename> undoPlan(const RenameJournal& journal, const QByteArray& folder);

} // namespace vorlane::pictarn
