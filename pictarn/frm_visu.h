// FrmVisu: the full-screen viewer with its drive, folder and file lists.
#pragma once

#include "common/fixed_places.h"

#include <QPointer>
#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidgetItem;
class QPushButton;

namespace vorlane {
class MessageBox;
}

namespace vorlane::pictarn {

class DriveList;
class FileList;
class FileSystem;
class FolderList;
class FrmRenomer;
class PictureBox;
class PictureLoader;

class FrmVisu : public QWidget {
    Q_OBJECT
public:
    FrmVisu(FileSystem& files, PictureLoader& pictures, vorlane::MessageBox& messages,
            vorlane::Places places, QWidget* parent = nullptr);
    ~FrmVisu() override;

    // Creates the renamer window once and shows it beside the viewer.
    void AfficheRenomeur();
    FrmRenomer* renomeur() const;

    DriveList* DD;
    FolderList* Dos;
    FileList* Fi;
    PictureBox* Picture1;
    QGroupBox* Frame1;
    QPushButton* Command1;
    QLineEdit* TxtChemin;
    QLabel* Label1;
    QPushButton* CmdRenomeur;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void Form_Activate();
    void DD_Change();
    void Dos_Change();
    void Fi_Click(QListWidgetItem* item);
    void TxtChemin_Change();
    void Command1_Click();

    FileSystem& files_;
    PictureLoader& pictures_;
    vorlane::MessageBox& messages_;
    const vorlane::Places places_;
    QPointer<FrmRenomer> renomeur_;
    bool shown_ = false;
    bool otherWindowWasActive_ = false;
};

} // namespace vorlane::pictarn
