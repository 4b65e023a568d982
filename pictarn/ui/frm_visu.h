// FrmVisu: the full-screen viewer with its drive, folder and file lists.
#pragma once

#include "common/fixed_places.h"
#include "pictarn/ui/latest_request.h"

#include <QByteArray>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidgetItem;
class QPushButton;

namespace vorlane {
class CallQueue;
class MessageBox;
} // namespace vorlane

namespace vorlane::pictarn {

class DriveList;
class FileList;
class FileSystem;
class FolderList;
class FrmRenomer;
class PictureBox;
class PictureLoader;

// Controls are reached by their object names (DD, Dos, Fi, Picture1, Frame1,
// Command1, TxtChemin, Label1, CmdRenomeur).
class FrmVisu : public QWidget {
    Q_OBJECT
public:
    // startPicture: a picture path (bytes) that stands in place of
    // photo.txt's content; the lists then start in its folder. Folders are
    // read, pictures decoded and files renamed through calls, never on the
    // window's thread.
    FrmVisu(FileSystem& files, PictureLoader& pictures, vorlane::MessageBox& messages,
            vorlane::CallQueue& calls, vorlane::Places places,
            std::optional<QByteArray> startPicture = std::nullopt, QWidget* parent = nullptr);
    ~FrmVisu() override; // waits for the calls still running

    // Shows the window full-screen. It starts over its whole screen, which
    // is where it stays where no window manager honours the request; the
    // layout then follows whatever size it is given.
    void showFullScreenOverItsScreen();

    // Creates the renamer window once and shows it beside the viewer.
    void AfficheRenomeur();
    FrmRenomer* renomeur() const;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void Form_Activate();
    void DD_Change();
    void Dos_Change();
    void Fi_Click(QListWidgetItem* item);
    void TxtChemin_Change();
    void Command1_Click();

    void layOut();
    void setPath(const QByteArray& bytes, const QString& shown);
    void showPicture();
    void decodeAheadForFullScreen();
    LatestRequest::Ticket requestPicture(QSize device);
    void redrawWhenAreaChanged();
    void activationSettled();

    DriveList* DD;
    FolderList* Dos;
    FileList* Fi;
    PictureBox* Picture1;
    QGroupBox* Frame1;
    QPushButton* Command1;
    QLineEdit* TxtChemin;
    QLabel* Label1;
    QPushButton* CmdRenomeur;

    FileSystem& files_;
    PictureLoader& pictures_;
    vorlane::MessageBox& messages_;
    vorlane::CallQueue& calls_;
    const vorlane::Places places_;
    std::optional<QByteArray> startPicture_;
    QPointer<FrmRenomer> renomeur_;
    // The path box's text and the file-system bytes it stands for: a name
    // that is no UTF-8 is shown decoded, and still opened by its bytes.
    QString pathText_;
    QByteArray pathBytes_;
    // The area's device size and scale the shown picture was fitted for.
    QSize drawnSize_;
    double drawnRatio_ = 0;
    QTimer redraw_;
    LatestRequest decoding_;
    // Before the window is first shown, the picture is decoded for the area
    // it will have once full-screen: the first drawing takes that decoding
    // when the area came out that size. Every other path asks for a
    // decoding of its own, which the ticket then no longer is.
    struct DecodingAhead {
        LatestRequest::Ticket ticket;
        QSize device;
        double ratio;
    };
    std::optional<DecodingAhead> ahead_;
    // Window managers activate the viewer for a moment when a box of the
    // renamer closes: a return to it counts once the activation has settled.
    QTimer settle_;
    bool shown_ = false;
    bool otherWindowWasActive_ = false;
};

} // namespace vorlane::pictarn
