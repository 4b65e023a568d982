// Checks and messages of the renamer's two runs.
#include "pictarn/rules/rename_plan.h"

#include "pictarn/rules/file_name.h"
#include "pictarn/rules/name_rules.h"

#include <QSet>

namespace vorlane::pictarn {
namespace {

using Icon = vorlane::MessageBox::Icon;

Notice selfRenameNotice() {
    return {QStringLiteral("Impossible de renommer un fichier en lui-meme !"),
            QStringLiteral("Erreur !"), Icon::Stop};
}

bool leavesTheFolder(const QString& text) {
    return text.contains(QLatin1Char('/')) || text.contains(QChar(u'\0'));
}

// The new name itself is checked too, not only the texts: whatever list the
// run is given, no rename may leave the folder or hide the file (a name with
// a leading dot is shown by neither list).
bool isAllowedName(const QByteArray& name) {
    return !name.isEmpty() && !name.startsWith('.') && !name.contains('/') && !name.contains('\0');
}

QString reasonText(RenameResult reason) {
    switch (reason) {
    case RenameResult::Done:
        return QString();
    case RenameResult::AlreadyExists:
        return QStringLiteral("un fichier de ce nom existe déjà");
    case RenameResult::NotFound:
        return QStringLiteral("le fichier n'existe plus");
    case RenameResult::AccessDenied:
        return QStringLiteral("accès refusé");
    case RenameResult::NameTooLong:
        return QStringLiteral("le nouveau nom est trop long");
    case RenameResult::NotTheSameFile:
        return QStringLiteral("un autre fichier porte ce nom depuis le renommage");
    case RenameResult::Other:
        break;
    }
    return QStringLiteral("le système a refusé le renommage");
}

} // namespace

Notice confirmationNotice() {
    return {QStringLiteral("Voulez vous vraiment renommer les fichiers ?"),
            QStringLiteral("ATTENTION !!"), Icon::Question};
}

RunPlan planRun(const RunRequest& request) {
    RunPlan plan;
    const bool noTexts = request.prefix.isEmpty() && request.suffix.isEmpty();
    const qsizetype count = request.names.size();

    if (request.kind == RunKind::Selected) {
        bool any = false;
        for (qsizetype i = 0; i < count && !any; ++i)
            any = i < qsizetype(request.selected.size()) && request.selected[size_t(i)];
        if (!any) {
            plan.refusal = Notice{QStringLiteral("Pas de fichier sélectionné !"),
                                  QStringLiteral("ATTENTION !"), Icon::Information};
            return plan;
        }
        // Only the stem-keeping function would give a file its own name back.
        if (request.functionCode.trimmed().toInt() == 1 && noTexts) {
            plan.refusal = selfRenameNotice();
            return plan;
        }
    } else if (noTexts) {
        plan.refusal = selfRenameNotice();
        return plan;
    }

    if (leavesTheFolder(request.prefix) || leavesTheFolder(request.suffix)) {
        plan.refusal = Notice{
            QStringLiteral("Les textes à ajouter ne doivent contenir ni « / » ni caractère nul : "
                           "aucun fichier n'a été renommé."),
            QStringLiteral("Erreur !"), Icon::Stop};
        return plan;
    }

    if (request.prefix.startsWith(QLatin1Char('.'))) {
        plan.refusal = Notice{
            QStringLiteral("Le texte à ajouter au début ne doit pas commencer par « . » : les "
                           "fichiers renommés seraient cachés. Aucun fichier n'a été renommé."),
            QStringLiteral("Erreur !"), Icon::Stop};
        return plan;
    }

    for (qsizetype i = 0; i < count; ++i) {
        if (request.kind == RunKind::Selected &&
            !(i < qsizetype(request.selected.size()) && request.selected[size_t(i)]))
            continue;
        const QByteArray& oldName = request.names[i];
        const std::optional<QByteArray> newName =
            newFileName({oldName, i, count, request.functionCode, request.prefix, request.suffix,
                         request.dropExtension});
        if (!newName) {
            plan.refusal = Notice{QStringLiteral("Code fonction ") + request.functionCode +
                                      QStringLiteral(" inconnu !"),
                                  QStringLiteral("ERREUR !"), Icon::Stop};
            plan.renames.clear();
            return plan;
        }
        if (!isAllowedName(*newName)) {
            plan.refusal =
                Notice{QStringLiteral("Le fichier « %1 » recevrait le nom « %2 », qui "
                                      "n'est pas permis : aucun fichier n'a été renommé.")
                           .arg(shownName(oldName), shownName(*newName)),
                       QStringLiteral("Erreur !"), Icon::Stop};
            plan.renames.clear();
            return plan;
        }
        if (*newName != oldName)
            plan.renames.push_back({oldName, *newName});
    }
    return plan;
}

std::vector<RenameResult> expectedResults(const std::vector<PlannedRename>& renames,
                                          const QByteArrayList& taken, bool caseBlind) {
    const auto key = [caseBlind](const QByteArray& name) {
        return caseBlind ? QString::fromUtf8(name).toCaseFolded().toUtf8() : name;
    };
    QSet<QByteArray> names;
    for (const QByteArray& name : taken)
        names.insert(key(name));
    std::vector<RenameResult> outcomes;
    outcomes.reserve(renames.size());
    for (const PlannedRename& rename : renames) {
        // A name that differs from the old in letter case alone is the file's own.
        if (names.contains(key(rename.newName)) && key(rename.newName) != key(rename.oldName)) {
            outcomes.push_back(RenameResult::AlreadyExists);
            continue;
        }
        names.remove(key(rename.oldName));
        names.insert(key(rename.newName));
        outcomes.push_back(RenameResult::Done);
    }
    return outcomes;
}

QString previewText(const std::vector<PlannedRename>& renames,
                    const std::vector<RenameResult>& outcomes) {
    QString text;
    for (size_t i = 0; i < renames.size() && i < previewLines; ++i) {
        if (i > 0)
            text += QLatin1Char('\n');
        text +=
            shownName(renames[i].oldName) + QStringLiteral(" → ") + shownName(renames[i].newName);
        if (i < outcomes.size() && outcomes[i] != RenameResult::Done)
            text += QStringLiteral(" : ignoré, ") + reasonText(outcomes[i]);
    }
    if (renames.size() > previewLines)
        text += QStringLiteral("\n… et %1 autres.").arg(renames.size() - previewLines);
    return text;
}

Notice failureNotice(const std::vector<RenameFailure>& failures) {
    // Long enough to act on, short enough for a box that fits the screen.
    constexpr size_t shownCount = 15;
    QString text = failures.size() == 1 ? QStringLiteral("Ce fichier n'a pas été renommé :")
                                        : QStringLiteral("Ces fichiers n'ont pas été renommés :");
    for (size_t i = 0; i < failures.size() && i < shownCount; ++i) {
        const RenameFailure& f = failures[i];
        text += QStringLiteral("\n« %1 » → « %2 » : %3")
                    .arg(shownName(f.oldName), shownName(f.newName), reasonText(f.reason));
    }
    if (failures.size() > shownCount)
        text += QStringLiteral("\n… et %1 autres.").arg(failures.size() - shownCount);
    return {text, QStringLiteral("Erreur !"), Icon::Stop};
}

} // namespace vorlane::pictarn
