// FrmRenomer: the batch renamer window.
#pragma once

#include "common/fixed_places.h"
#include "pictarn/rename_plan.h"

#include <QString>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vorlane {
class MessageBox;
}

namespace vorlane::pictarn {

class DriveList;
class FileList;
class FileSystem;
class FolderList;

class FrmRenomer : public QWidget {
    Q_OBJECT
public:
    FrmRenomer(FileSystem& files, vorlane::MessageBox& messages, vorlane::Places places,
               QWidget* parent = nullptr);

    // Asks before a run; true for OK.
    bool ConfirmeRenommage();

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

    // The function code: "1" Renommage, "0" Numérotation.
    QString Tag;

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
    std::vector<RenameFailure> renameAll(const std::vector<PlannedRename>& renames);
    void tell(const Notice& notice);

    FileSystem& files_;
    vorlane::MessageBox& messages_;
    const vorlane::Places places_;
};

} // namespace vorlane::pictarn
