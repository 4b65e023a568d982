// The renamer's runs, planned before any file is touched: the checks in
// their order, the messages, and the list of renames.
#pragma once

#include "common/message_box.h"
#include "pictarn/rename_result.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace vorlane::pictarn {

struct Notice {
    QString text;
    QString title;
    vorlane::MessageBox::Icon icon = vorlane::MessageBox::Icon::Information;
};

// The question both runs ask first (OK / Cancel).
Notice confirmationNotice();

enum class RunKind {
    Selected, // "Renommer": the selected entries
    All,      // "Tout renommer": every entry
};

struct RunRequest {
    RunKind kind = RunKind::Selected;
    QStringList names;          // the file list, in its order
    std::vector<bool> selected; // one flag per name (only read for Selected)
    QString functionCode;       // the window's Tag
    QString prefix;
    QString suffix;
    bool dropExtension = false;
};

struct PlannedRename {
    QString oldName;
    QString newName;
};

struct RunPlan {
    std::optional<Notice> refusal;      // set: show it, touch nothing
    std::vector<PlannedRename> renames; // in list order; names that stay the same are left out
};

// Runs every check of the run in order (no selection, self-rename, texts
// that would leave the folder, unknown function code, names the system
// cannot take) and builds the new names. The confirmation comes before this.
RunPlan planRun(const RunRequest& request);

struct RenameFailure {
    QString oldName;
    QString newName;
    RenameResult reason = RenameResult::Other;
};

// The one message "Renommer" shows after a run in which some files stayed
// as they were: the names and why.
Notice failureNotice(const std::vector<RenameFailure>& failures);

} // namespace vorlane::pictarn
