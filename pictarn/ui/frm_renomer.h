// FrmRenomer: the batch renamer window.
#pragma once

#include "common/fixed_places.h"
#include "pictarn/rules/rename_journal.h"
#include "pictarn/rules/rename_plan.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vorlane {
class CallQueue;
class MessageBox;
} // namespace vorlane

namespace vorlane::pictarn {

class DriveList;
class FileList;
class FileSystem;
class FolderList;

// Controls carry their names as objectName (Drive1, Dir1, File1, Label4,
// Option1_0 "Numérotation", Option1_1 "Renommage", Label1, deb, Label2, fin,
// Command3, Command1, Command2, Command4, Check1); the undo entry is the
// action "AnnulerRenommage".
class FrmRenomer : public QWidget {
    Q_OBJECT
public:
    // messages: the renamer asks it for boxes of its own (forWindow). Folders
    // are read and files renamed through calls; whoever deletes the window
    // lets its calls end first (a call posted after them, or waitIdle).
    FrmRenomer(FileSystem& files, vorlane::MessageBox& messages, vorlane::CallQueue& calls,
               vorlane::Places places, QWidget* parent = nullptr);
    ~FrmRenomer() override;

    // Asks before a run, showing details (the run's new names) on request;
    // true for OK.
    bool ConfirmeRenommage(const QString& details = QString());

    // The function code: "1" Renommage, "0" Numérotation.
    const QString& tag() const { return Tag; }
    void setTag(const QString& code) { Tag = code; }

    // Takes the last run back (Ctrl+Z, "Annuler le dernier renommage").
    void undoLastRun();

    // True while a run or an undo is under way.
    bool busy() const { return busy_; }

signals:
    // A run or an undo has ended and the file list shows its outcome.
    void runFinished();

private:
    void Form_Load();
    void Option1_Click(int Index);
    void Drive1_Change();
    void Dir1_Change();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();

    void run(RunKind kind);
    void confirmAndRun(RunKind kind, const std::vector<PlannedRename>& renames,
                       const QByteArray& folder, const std::vector<RenameResult>& expected);
    // Renames off the window's thread; done gets the renames with the files
    // they moved, and one result per rename.
    void renameAll(const std::vector<PlannedRename>& renames, bool undoing,
                   std::function<void(std::vector<PlannedRename>, std::vector<RenameResult>)> done);
    void setBusy(bool busy);
    void updateUndo();
    vorlane::MessageBox::Button ask(const Notice& notice, vorlane::MessageBox::Buttons buttons,
                                    const QString& details = QString());
    void tell(const Notice& notice);

    DriveList* Drive1;
    FolderList* Dir1;
    FileList* File1;
    QLabel* Label4;
    QRadioButton* Option1[2]; // index 0 "Numérotation", 1 "Renommage"
    QLabel* Label1;
    QLineEdit* deb;
    QLabel* Label2;
    QLineEdit* fin;
    QPushButton* Command3;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command4;
    QCheckBox* Check1;
    QAction* undoAction_;

    QString Tag;

    FileSystem& files_;
    std::unique_ptr<vorlane::MessageBox> messages_;
    vorlane::CallQueue& calls_;
    bool busy_ = false;
    QString selectionSaid_; // the file list's status while it tells the selection
    const vorlane::Places places_;
    RenameJournal journal_;
};

} // namespace vorlane::pictarn
