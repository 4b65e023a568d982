// The renamer window: its controls, the two runs and their messages.
#include "pictarn/ui/frm_renomer.h"

#include "common/message_box.h"
#include "common/twips.h"
#include "pictarn/platform/file_system.h"
#include "pictarn/rules/path_rules.h"
#include "pictarn/ui/drive_list.h"
#include "pictarn/ui/file_list.h"
#include "pictarn/ui/folder_list.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <algorithm>
#include <utility>

namespace vorlane::pictarn {
namespace {

using vorlane::twipsRect;

// A busy cursor for as long as a run lasts, whatever way it ends.
struct BusyCursor {
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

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

FrmRenomer::FrmRenomer(FileSystem& files, vorlane::MessageBox& messages, vorlane::Places places,
                       QWidget* parent)
    : QWidget(parent,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      files_(files), messages_(messages.forWindow(this)), places_(std::move(places)) {
    setObjectName(QStringLiteral("FrmRenomer"));
    setWindowTitle(QStringLiteral("Renomeur"));
    setFixedSize(vorlane::twipsSize(6408, 6324));

    Drive1 = new DriveList(files_, this);
    Drive1->setGeometry(twipsRect(120, 120, 2775, 315));
    Dir1 = new FolderList(files_, this);
    Dir1->setGeometry(twipsRect(120, 480, 2775, 3690));
    File1 = new FileList(files_, QString(), this);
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

FrmRenomer::~FrmRenomer() = default;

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
    File1->setPath(Dir1->path());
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
    // Planned first so that the question can show what the run will do; the
    // run then carries out this same plan.
    const RunPlan plan = planRun({kind, File1->nameBytes(), File1->selectionFlags(), Tag,
                                  deb->text(), fin->text(), Check1->isChecked()});
    if (!ConfirmeRenommage(plan.refusal ? QString() : previewText(plan.renames)))
        return;
    if (plan.refusal) {
        tell(*plan.refusal);
        return;
    }
    const QByteArray folder = File1->path();
    const std::vector<RenameResult> results = renameAll(plan.renames);
    journal_ = journalOf(folder, plan.renames, results);
    undoAction_->setEnabled(!journal_.empty());
    File1->refresh();
    // "Tout renommer" skips what it cannot rename; "Renommer" says which and why.
    const std::vector<RenameFailure> failures = failuresOf(plan.renames, results);
    if (kind == RunKind::Selected && !failures.empty())
        tell(failureNotice(failures));
}

void FrmRenomer::undoLastRun() {
    const std::vector<PlannedRename> undo = undoPlan(journal_, File1->path());
    if (undo.empty())
        return;
    journal_ = {};
    undoAction_->setEnabled(false);
    const std::vector<RenameResult> results = renameAll(undo);
    File1->refresh();
    const std::vector<RenameFailure> failures = failuresOf(undo, results);
    if (!failures.empty())
        tell(failureNotice(failures));
}

std::vector<RenameResult> FrmRenomer::renameAll(const std::vector<PlannedRename>& renames) {
    std::vector<RenameResult> results;
    if (renames.empty())
        return results;
    results.reserve(renames.size());
    BusyCursor busy;
    // Shown only when a run lasts; application-modal so that nothing else
    // can change the lists while it goes on.
    QProgressDialog progress(QStringLiteral("Renommage des fichiers…"), QString(), 0,
                             int(renames.size()), this);
    progress.setWindowTitle(QStringLiteral("Renomeur"));
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setCancelButton(nullptr);
    progress.setMinimumDuration(500);
    for (size_t i = 0; i < renames.size(); ++i) {
        if (i % 64 == 0)
            progress.setValue(int(i));
        const QByteArray& folder = File1->path();
        results.push_back(files_.renameNoReplace(joinFolderAndName(folder, renames[i].oldName),
                                                 joinFolderAndName(folder, renames[i].newName)));
    }
    progress.setValue(int(renames.size()));
    return results;
}

} // namespace vorlane::pictarn
