// The renamer's runs, planned before any file is touched: the checks in
// their order, the messages, and the list of renames.
#pragma once

#include "common/message_box.h"
#include "pictarn/rules/rename_result.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QString>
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
    QByteArrayList names;       // the file list's name bytes, in its order
    std::vector<bool> selected; // one flag per name (only read for Selected)
    QString functionCode;       // the window's Tag
    QString prefix;
    QString suffix;
    bool dropExtension = false;
};

// Names are the system's bytes; they are only decoded to be shown.
struct PlannedRename {
    QByteArray oldName;
    QByteArray newName;
    // The file that was under oldName when it was renamed: an undo moves
    // it back only while newName still stands for that same file.
    std::optional<FileIdentity> file = std::nullopt;
};

struct RunPlan {
    std::optional<Notice> refusal;      // set: show it, touch nothing
    std::vector<PlannedRename> renames; // in list order; names that stay the same are left out
};

// Runs every check of the run in order (no selection, self-rename, texts
// that would leave the folder, a prefix that would hide the files, unknown
// function code, names the system cannot take) and builds the new names.
// The confirmation is asked before a refusal is shown.
RunPlan planRun(const RunRequest& request);

// What the run will do with each rename, in order, in a folder holding the
// names taken (files and subfolders): a new name that is taken when its turn
// comes is skipped (AlreadyExists), as the run skips it; a name freed by an
// earlier rename of the run can be taken. In a case-blind folder a name is
// taken by the same name in any letter case (names read as UTF-8).
std::vector<RenameResult> expectedResults(const std::vector<PlannedRename>& renames,
                                          const QByteArrayList& taken, bool caseBlind = false);

// The confirmation's details: one "old → new" line per rename, in order, a
// rename that will be skipped marked so with its reason (outcomes: one per
// rename, or none when all will be done); past previewLines renames, the
// count of the others.
inline constexpr size_t previewLines = 1000;
QString previewText(const std::vector<PlannedRename>& renames,
                    const std::vector<RenameResult>& outcomes = {});

struct RenameFailure {
    QByteArray oldName;
    QByteArray newName;
    RenameResult reason = RenameResult::Other;
};

// The one message "Renommer" shows after a run in which some files stayed
// as they were: the names and why.
Notice failureNotice(const std::vector<RenameFailure>& failures);

} // namespace vorlane::pictarn
