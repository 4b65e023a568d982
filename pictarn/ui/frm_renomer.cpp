// The renamer window: its controls, the two runs and their messages.
#include "pictarn/ui/frm_renomer.h"

#include "common/call_queue.h"
#include "common/message_box.h"
#include "common/twips.h"
#include "pictarn/platform/file_system.h"
#include "pictarn/rules/path_rules.h"
#include "pictarn/ui/drive_list.h"
#include "pictarn/ui/file_list.h"
#include "pictarn/ui/folder_list.h"
#include "pictarn/ui/window_role.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <algorithm>
#include <utility>

namespace vorlane::pictarn {
namespace {

using vorlane::twipsRect;

// The renames of a run that left their file as it was, with why.
std::vector<RenameFailure> failuresOf(const std::vector<PlannedRename>& renames,
                                      const std::vector<RenameResult>& results) {
    std::vector<RenameFailure> failures;
    for (size_t i = 0; i < results.size(); ++i)
        if (results[i] != RenameResult::Done)
            failures.push_back({renames[i].oldName, renames[i].newName, results[i]});
    return failures;
}

} // namespace

FrmRenomer::FrmRenomer(FileSystem& files, vorlane::MessageBox& messages, vorlane::CallQueue& calls,
                       vorlane::Places places, QWidget* parent)
    : QWidget(parent,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      files_(files), messages_(messages.forWindow(this)), calls_(calls),
      places_(std::move(places)) {
    reportWindowRoles();
    setObjectName(QStringLiteral("FrmRenomer"));
    setWindowTitle(QStringLiteral("Renomeur"));
    setFixedSize(vorlane::twipsSize(6408, 6324));

    Drive1 = new DriveList(files_, calls_, this);
    Drive1->setGeometry(twipsRect(120, 120, 2775, 315));
    Dir1 = new FolderList(files_, calls_, this);
    Dir1->setGeometry(twipsRect(120, 480, 2775, 3690));
    File1 = new FileList(files_, calls_, QString(), this);
    File1->setGeometry(twipsRect(3120, 120, 3135, 4104));
    File1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Label4 = new QLabel(QStringLiteral("Fonction :"), this);
    Label4->setGeometry(twipsRect(120, 4320, 1215, 255));
    Option1[0] = new QRadioButton(QStringLiteral("Numérotation"), this);
    Option1[0]->setGeometry(twipsRect(120, 4680, 1335, 255));
    Option1[1] = new QRadioButton(QStringLiteral("Renommage"), this);
    Option1[1]->setGeometry(twipsRect(120, 5040, 1575, 255));
    Label1 = new QLabel(QStringLiteral("Ajouter au debut :"), this);
    Label1->setGeometry(twipsRect(3240, 4440, 1335, 255));
    deb = new QLineEdit(this);
    deb->setGeometry(twipsRect(3240, 4680, 3015, 375));
    Label2 = new QLabel(QStringLiteral("Ajouter à la fin :"), this);
    Label2->setGeometry(twipsRect(3240, 5160, 1335, 255));
    fin = new QLineEdit(this);
    fin->setGeometry(twipsRect(3240, 5400, 3015, 375));
    Command3 = new QPushButton(QStringLiteral("Quitter"), this);
    Command3->setGeometry(twipsRect(4800, 5880, 1455, 375));
    Command1 = new QPushButton(QStringLiteral("Renommer"), this);
    Command1->setGeometry(twipsRect(1560, 5880, 1455, 375));
    Command2 = new QPushButton(QStringLiteral("Tout renommer"), this);
    Command2->setGeometry(twipsRect(3000, 5880, 1455, 375));
    Command4 = new QPushButton(QStringLiteral("Rafraichir"), this);
    Command4->setGeometry(twipsRect(120, 5880, 1455, 375));
    Check1 = new QCheckBox(QStringLiteral("Supprimer l'extension"), this);
    Check1->setGeometry(twipsRect(120, 5400, 1935, 375));

    const std::pair<QWidget*, const char*> names[] = {
        {Drive1, "Drive1"},        {Dir1, "Dir1"},
        {File1, "File1"},          {Label4, "Label4"},
        {Option1[0], "Option1_0"}, {Option1[1], "Option1_1"},
        {Label1, "Label1"},        {deb, "deb"},
        {Label2, "Label2"},        {fin, "fin"},
        {Command3, "Command3"},    {Command1, "Command1"},
        {Command2, "Command2"},    {Command4, "Command4"},
        {Check1, "Check1"}};
    for (const auto& [control, name] : names)
        control->setObjectName(QLatin1String(name));

    // What a screen reader says: the labels name their boxes; the lists,
    // which have no label, are named here.
    Label1->setBuddy(deb);
    Label2->setBuddy(fin);
    // "Fonction :" names the choice both option buttons make.
    Label4->setBuddy(Option1[0]);
    for (QRadioButton* option : Option1)
        option->setAccessibleDescription(QStringLiteral("Fonction"));
    Drive1->setAccessibleName(QStringLiteral("Lecteur"));
    Dir1->setAccessibleName(QStringLiteral("Dossiers"));
    File1->setAccessibleName(QStringLiteral("Fichiers"));

    // A caption is at least as wide as its text needs in the font in use, so
    // that it is never cut; the layout's widths are its least.
    for (QWidget* caption :
         std::initializer_list<QWidget*>{Label4, Option1[0], Option1[1], Label1, Label2, Check1})
        caption->resize(std::max(caption->width(), caption->sizeHint().width()), caption->height());

    QWidget* order[] = {Drive1, Dir1,     File1,    Option1[0], Option1[1], deb,
                        fin,    Command3, Command1, Command2,   Command4,   Check1};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(Option1[0], &QRadioButton::clicked, this, [this] { Option1_Click(0); });
    connect(Option1[1], &QRadioButton::clicked, this, [this] { Option1_Click(1); });
    connect(Drive1, &QComboBox::currentIndexChanged, this, &FrmRenomer::Drive1_Change);
    connect(Dir1, &FolderList::pathChanged, this, &FrmRenomer::Dir1_Change);
    connect(Command1, &QPushButton::clicked, this, &FrmRenomer::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &FrmRenomer::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &FrmRenomer::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &FrmRenomer::Command4_Click);
    connect(File1, &FileList::refreshed, this, &FrmRenomer::updateUndo);
    // A reader hears how many files a selection holds (Ctrl+A above all).
    connect(File1, &QListWidget::itemSelectionChanged, this, [this] {
        const qsizetype selected = File1->selectedItems().size();
        // An emptied selection (a refresh) leaves another status, such as an
        // undo's outcome, as it is.
        if (selected == 0 && File1->accessibleDescription() != selectionSaid_)
            return;
        selectionSaid_ = selected == 0 ? QString()
                                       : QStringLiteral("%1 fichier%2 sélectionné%2 sur %3")
                                             .arg(selected)
                                             .arg(selected > 1 ? QStringLiteral("s") : QString())
                                             .arg(File1->count());
        File1->setAccessibleDescription(selectionSaid_);
    });

    // Escape leaves as "Quitter" does.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &FrmRenomer::Command3_Click);

    undoAction_ = new QAction(QStringLiteral("Annuler le dernier renommage"), this);
    undoAction_->setObjectName(QStringLiteral("AnnulerRenommage"));
    undoAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    undoAction_->setEnabled(false);
    connect(undoAction_, &QAction::triggered, this, &FrmRenomer::undoLastRun);
    addAction(undoAction_);
    setContextMenuPolicy(Qt::ActionsContextMenu);

    // Centred on the screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - QPoint(width() / 2, height() / 2));

    Form_Load();
}

FrmRenomer::~FrmRenomer() {
    if (busy_)
        QApplication::restoreOverrideCursor();
}

void FrmRenomer::Form_Load() {
    Option1[1]->setChecked(true);
    Tag = QStringLiteral("1");
    Dir1->setPath(places_.fromWindowsPath(QStringLiteral("c:\\")));
}

void FrmRenomer::Option1_Click(int Index) {
    Tag = QString::number(Index);
}

void FrmRenomer::Drive1_Change() {
    // A drive that cannot be read is ignored: the folder list stays.
    Dir1->setPath(Drive1->drivePath());
}

void FrmRenomer::Dir1_Change() {
    // The folder list read the files with the folder: no second read.
    File1->setPath(Dir1->path(), Dir1->fileNames());
}

void FrmRenomer::Command1_Click() {
    run(RunKind::Selected);
}

void FrmRenomer::Command2_Click() {
    run(RunKind::All);
}

void FrmRenomer::Command3_Click() {
    close();
}

void FrmRenomer::Command4_Click() {
    File1->refresh();
}

bool FrmRenomer::ConfirmeRenommage(const QString& details) {
    return ask(confirmationNotice(), vorlane::MessageBox::Buttons::OkCancel, details) ==
           vorlane::MessageBox::Button::Ok;
}

vorlane::MessageBox::Button FrmRenomer::ask(const Notice& notice,
                                            vorlane::MessageBox::Buttons buttons,
                                            const QString& details) {
    // The box belongs to this window; once it closes, the work goes on
    // where it was.
    const QPointer<QWidget> hadFocus = focusWidget();
    const vorlane::MessageBox::Button answer =
        messages_->show(notice.text, notice.title, notice.icon, buttons, details);
    if (isVisible()) {
        activateWindow();
        if (hadFocus)
            hadFocus->setFocus(Qt::OtherFocusReason);
    }
    return answer;
}

void FrmRenomer::tell(const Notice& notice) {
    ask(notice, vorlane::MessageBox::Buttons::Ok);
}

void FrmRenomer::run(RunKind kind) {
    if (busy_)
        return;
    // Planned first so that the question can show what the run will do; the
    // run then carries out this same plan.
    const RunPlan plan = planRun({kind, File1->nameBytes(), File1->selectionFlags(), Tag,
                                  deb->text(), fin->text(), Check1->isChecked()});
    if (plan.refusal) {
        if (ConfirmeRenommage())
            tell(*plan.refusal);
        return;
    }
    // The names taken in the folder now say which renames the run will skip.
    setBusy(true);
    const QByteArray folder = File1->path();
    FileSystem* files = &files_;
    calls_.post(
        this,
        [this, files, kind, folder, renames = plan.renames]() -> vorlane::CallQueue::Continuation {
            QByteArrayList taken;
            if (std::optional<FolderContents> contents = files->listFolder(folder))
                taken = contents->files + contents->folders;
            std::vector<RenameResult> expected =
                expectedResults(renames, taken, files->caseBlindNames());
            return [this, kind, folder, renames, expected = std::move(expected)] {
                setBusy(false);
                confirmAndRun(kind, renames, folder, expected);
            };
        });
}

void FrmRenomer::confirmAndRun(RunKind kind, const std::vector<PlannedRename>& renames,
                               const QByteArray& folder,
                               const std::vector<RenameResult>& expected) {
    if (!ConfirmeRenommage(previewText(renames, expected)) || busy_)
        return;
    renameAll(
        renames, false,
        [this, kind, folder](std::vector<PlannedRename> done, std::vector<RenameResult> results) {
            journal_ = journalOf(folder, done, results);
            // "Tout renommer" skips what it cannot rename; "Renommer"
            // says which and why.
            const std::vector<RenameFailure> failures = failuresOf(done, results);
            File1->refresh();
            if (kind == RunKind::Selected && !failures.empty())
                tell(failureNotice(failures));
        });
}

void FrmRenomer::undoLastRun() {
    if (busy_)
        return;
    const std::vector<PlannedRename> undo = undoPlan(journal_, File1->path());
    if (undo.empty())
        return;
    journal_ = {};
    updateUndo();
    renameAll(undo, true,
              [this](std::vector<PlannedRename> done, std::vector<RenameResult> results) {
                  File1->refresh();
                  const std::vector<RenameFailure> failures = failuresOf(done, results);
                  // Said where the reader is, as the list's status; a box
                  // lists what stayed.
                  const size_t undone = done.size() - failures.size();
                  File1->setAccessibleDescription(
                      QStringLiteral("Renommage annulé : %1 sur %2 fichier%3 %4")
                          .arg(undone)
                          .arg(done.size())
                          .arg(done.size() > 1 ? QStringLiteral("s") : QString())
                          .arg(undone > 1 ? QStringLiteral("ont retrouvé leur nom")
                                          : QStringLiteral("a retrouvé son nom")));
                  if (!failures.empty())
                      tell(failureNotice(failures));
              });
}

void FrmRenomer::renameAll(
    const std::vector<PlannedRename>& renames, bool undoing,
    std::function<void(std::vector<PlannedRename>, std::vector<RenameResult>)> done) {
    setBusy(true);
    FileSystem* files = &files_;
    const QByteArray folder = File1->path();
    calls_.post(
        this,
        [this, files, folder, renames = std::vector<PlannedRename>(renames), undoing,
         done = std::move(done)]() mutable -> vorlane::CallQueue::Continuation {
            std::vector<RenameResult> results;
            results.reserve(renames.size());
            for (PlannedRename& rename : renames) {
                const QByteArray from = joinFolderAndName(folder, rename.oldName);
                const std::optional<FileIdentity> file = files->identify(from);
                // An undo moves back only the file the run renamed, not another
                // one put under its new name since.
                if (undoing && rename.file && file != rename.file) {
                    results.push_back(file ? RenameResult::NotTheSameFile : RenameResult::NotFound);
                    continue;
                }
                results.push_back(
                    files->renameNoReplace(from, joinFolderAndName(folder, rename.newName)));
                rename.file = file;
            }
            return [this, renames = std::move(renames), results = std::move(results),
                    done = std::move(done)] {
                setBusy(false);
                done(renames, results);
                emit runFinished();
            };
        });
}

void FrmRenomer::setBusy(bool busy) {
    if (busy == busy_)
        return;
    busy_ = busy;
    // No other run or undo starts meanwhile (the runs and the undo look at
    // busy_); the window still answers, and "Quitter" still closes it. The
    // controls stay enabled, so that the focus stays where it is.
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
    updateUndo();
}

void FrmRenomer::updateUndo() {
    // Offered only where it would take something back: after a run that
    // renamed a file, in that run's folder.
    undoAction_->setEnabled(!busy_ && !undoPlan(journal_, File1->path()).empty());
}

} // namespace vorlane::pictarn
