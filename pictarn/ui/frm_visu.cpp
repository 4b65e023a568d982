// The viewer window: layout from its own size, navigation chain, path box, renamer access.
#include "pictarn/ui/frm_visu.h"

#include "common/activate_when_exposed.h"
#include "common/call_queue.h"
#include "common/read_txt.h"
#include "common/text_decoding.h"
#include "common/twips.h"
#include "pictarn/rules/path_rules.h"
#include "pictarn/ui/drive_list.h"
#include "pictarn/ui/file_list.h"
#include "pictarn/ui/folder_list.h"
#include "pictarn/ui/frm_renomer.h"
#include "pictarn/ui/module_img.h"
#include "pictarn/ui/picture_box.h"
#include "pictarn/ui/window_role.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <algorithm>
#include <climits>
#include <utility>

namespace vorlane::pictarn {

using vorlane::twipsRect;
using vorlane::twipsToPixels;

namespace {

// photo.txt holds one path, and a path is at most PATH_MAX bytes: a longer
// file is no path, and no more of it than that is read.
constexpr std::size_t maxRequestBytes = PATH_MAX;

// The folder part of a path: "/a/b.jpg" gives "/a", "/b.jpg" gives "/",
// "C:/b.jpg" gives the drive's root "C:/" ("C:" alone is a folder of its own).
QByteArray folderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash <= 0)
        return QByteArray("/");
    const QByteArray folder = path.left(slash);
    return folder.size() == 2 && folder[1] == ':' ? folder + '/' : folder;
}

// The display area of a window of the given size (pixels): right of the
// lists, below the frame.
QRect displayAreaOf(QSize window) {
    const double width = vorlane::pixelsToTwips(window.width());
    const double height = vorlane::pixelsToTwips(window.height());
    return twipsRect(2760, 840, std::max(0.0, width - 2900), std::max(0.0, height - 1000));
}

} // namespace

FrmVisu::FrmVisu(FileSystem& files, PictureLoader& pictures, vorlane::MessageBox& messages,
                 vorlane::CallQueue& calls, vorlane::Places places,
                 std::optional<QByteArray> startPicture, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), files_(files), pictures_(pictures),
      messages_(messages), calls_(calls), places_(std::move(places)),
      startPicture_(std::move(startPicture)) {
    reportWindowRoles();
    setObjectName(QStringLiteral("FrmVisu"));
    setWindowTitle(QStringLiteral("PICTARN"));

    DD = new DriveList(files_, calls_, this);
    DD->setObjectName(QStringLiteral("DD"));
    DD->setAccessibleName(QStringLiteral("Lecteur"));
    DD->setGeometry(twipsRect(120, 840, 2535, 315));
    Dos = new FolderList(files_, calls_, this);
    Dos->setObjectName(QStringLiteral("Dos"));
    Dos->setAccessibleName(QStringLiteral("Dossiers"));
    Dos->setGeometry(twipsRect(120, 1200, 2535, 3015));
    Fi = new FileList(files_, calls_, picturePattern, this);
    Fi->setObjectName(QStringLiteral("Fi"));
    Fi->setAccessibleName(QStringLiteral("Fichiers"));
    Fi->setGeometry(twipsRect(120, 4200, 2535, 3144));
    Picture1 = new PictureBox(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(twipsRect(2760, 840, 9252, 6735));
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(twipsRect(120, 0, 11775, 735));
    Command1 = new QPushButton(QStringLiteral("Fermer"), Frame1);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(twipsRect(10440, 240, 1215, 375));
    TxtChemin = new QLineEdit(Frame1);
    TxtChemin->setObjectName(QStringLiteral("TxtChemin"));
    TxtChemin->setGeometry(twipsRect(120, 360, 10212, 285));
    Label1 = new QLabel(QStringLiteral("Chemin fichier"), Frame1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(twipsRect(120, 120, 8295, 255));
    Label1->setBuddy(TxtChemin);
    // The renamer's way in: a button left of "Fermer", and Ctrl+R.
    CmdRenomeur = new QPushButton(QStringLiteral("Renomeur"), Frame1);
    CmdRenomeur->setObjectName(QStringLiteral("CmdRenomeur"));
    CmdRenomeur->setGeometry(twipsRect(10440 - 1320, 240, 1215, 375));

    setTabOrder(DD, Dos);
    setTabOrder(Dos, Fi);
    setTabOrder(Fi, Command1);
    setTabOrder(Command1, TxtChemin);
    setTabOrder(TxtChemin, CmdRenomeur);

    // Size changes come in bursts (the window manager places the window,
    // then makes it full-screen): the picture is fitted again once they stop.
    redraw_.setSingleShot(true);
    redraw_.setInterval(0);
    connect(&redraw_, &QTimer::timeout, this, &FrmVisu::showPicture);
    settle_.setSingleShot(true);
    settle_.setInterval(150);
    connect(&settle_, &QTimer::timeout, this, &FrmVisu::activationSettled);

    connect(DD, &QComboBox::currentIndexChanged, this, &FrmVisu::DD_Change);
    connect(Dos, &FolderList::pathChanged, this, &FrmVisu::Dos_Change);
    connect(Fi, &QListWidget::itemClicked, this, &FrmVisu::Fi_Click);
    // Arrow keys in the file list browse the pictures as clicks do; the
    // focus coming into the list changes nothing.
    connect(Fi, &FileList::currentMovedByKey, this, &FrmVisu::Fi_Click);
    connect(TxtChemin, &QLineEdit::textChanged, this, &FrmVisu::TxtChemin_Change);
    connect(Command1, &QPushButton::clicked, this, &FrmVisu::Command1_Click);
    connect(CmdRenomeur, &QPushButton::clicked, this, &FrmVisu::AfficheRenomeur);
    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_R), this);
    connect(shortcut, &QShortcut::activated, this, &FrmVisu::AfficheRenomeur);

    Form_Load();
}

FrmVisu::~FrmVisu() {
    // The lists, the renamer and the decoding hand their results to this
    // window and its children.
    decoding_.drop();
    calls_.waitIdle();
    delete renomeur_.data();
}

FrmRenomer* FrmVisu::renomeur() const {
    return renomeur_.data();
}

void FrmVisu::Form_Load() {
    // The picture named on the command line (file-system bytes, shown as
    // the lists show names), else the one photo.txt names (the host's text,
    // read as its request files are). A missing, unreadable or overlong
    // photo.txt leaves the path box empty. Either is drawn once the window
    // is shown, fitted to the area's real size.
    if (startPicture_) {
        setPath(*startPicture_, shownName(*startPicture_));
        return;
    }
    const QByteArray path =
        vorlane::readRequestBytes(places_.rootFolder() + "photo.txt", maxRequestBytes)
            .value_or(QByteArray());
    setPath(path, vorlane::decodeFileText(path));
}

void FrmVisu::showFullScreenOverItsScreen() {
    if (const QScreen* own = screen())
        setGeometry(own->geometry());
    showFullScreen();
}

void FrmVisu::layOut() {
    // From the window's own size, which the window manager or compositor
    // decides: never from the screen's. The frame spans the window less its
    // margins, with "Fermer" at its right end and "Renomeur" beside it; the
    // display area takes the rest of the width right of the lists and the
    // height below the frame; the file list reaches down to the bottom edge.
    const double width = vorlane::pixelsToTwips(this->width());
    const double height = vorlane::pixelsToTwips(this->height());
    const double frameWidth = std::max(0.0, width - 200);
    Frame1->setGeometry(twipsRect(120, 0, frameWidth, 735));
    Picture1->setGeometry(displayAreaOf(size()));
    Fi->setGeometry(twipsRect(120, 4200, 2535, std::max(0.0, height - 4200)));
    const double closeLeft = frameWidth - 1300;
    Command1->move(twipsToPixels(closeLeft), Command1->y());
    const double renamerLeft = closeLeft - 1320;
    CmdRenomeur->move(twipsToPixels(renamerLeft), CmdRenomeur->y());
    // On a narrow window the path box gives way to the renamer's button.
    TxtChemin->resize(twipsToPixels(std::clamp(renamerLeft - 105 - 120, 0.0, 10212.0)),
                      TxtChemin->height());
    redrawWhenAreaChanged();
}

void FrmVisu::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut();
}

void FrmVisu::redrawWhenAreaChanged() {
    if (shown_ &&
        (Picture1->deviceSize() != drawnSize_ || Picture1->devicePixelRatioF() != drawnRatio_))
        redraw_.start();
}

void FrmVisu::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!shown_) {
        shown_ = true;
        layOut();
        Form_Activate();
        // Drawn once the window has settled: a full-screen window usually
        // gets its size from the window manager or compositor just after.
        redraw_.start();
    }
}

bool FrmVisu::event(QEvent* event) {
    // Activate means coming back from another window of this program, not
    // from another program, and staying there.
    if (event->type() == QEvent::WindowActivate && otherWindowWasActive_)
        settle_.start();
    // Moved to a screen of another scale: the picture is fitted to its pixels.
    if (event->type() == QEvent::ScreenChangeInternal)
        redrawWhenAreaChanged();
    return QWidget::event(event);
}

bool FrmVisu::eventFilter(QObject* watched, QEvent* event) {
    // qobject_cast rather than a comparison with renomeur_: the filter also
    // sees events while the renamer is being destroyed.
    if (event->type() == QEvent::WindowActivate && qobject_cast<FrmRenomer*>(watched))
        otherWindowWasActive_ = true;
    // A renamer that closes is unloaded once the calls it made have ended: a
    // call posted after them deletes it, so the window never waits for them.
    if (event->type() == QEvent::Close && watched == renomeur_.data()) {
        FrmRenomer* closing = renomeur_.data();
        renomeur_.clear();
        calls_.post(closing, [closing]() -> vorlane::CallQueue::Continuation {
            return [closing] { closing->deleteLater(); };
        });
    }
    return QWidget::eventFilter(watched, event);
}

void FrmVisu::activationSettled() {
    if (!otherWindowWasActive_ || QApplication::activeWindow() != this)
        return;
    otherWindowWasActive_ = false;
    Form_Activate();
}

void FrmVisu::Form_Activate() {
    // The first showing with a picture from the command line opens its folder;
    // otherwise, and on every return from the renamer, the root folder.
    const QByteArray root = places_.fromWindowsPath(QStringLiteral("c:\\")).toUtf8();
    if (startPicture_) {
        const QByteArray folder = folderOf(*startPicture_);
        startPicture_.reset();
        Dos->setPathToFirstReadable({folder, root});
        return;
    }
    Dos->setPath(root);
}

void FrmVisu::DD_Change() {
    // A drive that cannot be read leaves the folder list where it was.
    Dos->setPath(DD->drivePath());
}

void FrmVisu::Dos_Change() {
    Fi->setPath(Dos->path());
}

void FrmVisu::Fi_Click(QListWidgetItem* item) {
    if (!item)
        return;
    // The row's own bytes, shown as the list shows names.
    const QByteArray path = Fi->filePath(item);
    setPath(path, shownName(path));
}

void FrmVisu::setPath(const QByteArray& bytes, const QString& shown) {
    const bool otherFile = bytes != pathBytes_;
    pathBytes_ = bytes;
    pathText_ = shown;
    if (TxtChemin->text() != shown)
        TxtChemin->setText(shown);
    else if (otherFile)
        TxtChemin_Change(); // another file shown under the same text
}

void FrmVisu::TxtChemin_Change() {
    // Typed text names the file whose name is its UTF-8 form.
    if (TxtChemin->text() != pathText_) {
        pathText_ = TxtChemin->text();
        pathBytes_ = pathText_.toUtf8();
    }
    if (shown_)
        showPicture();
    else
        decodeAheadForFullScreen();
}

void FrmVisu::decodeAheadForFullScreen() {
    // Decoding a large picture takes longer than building and showing the
    // window: it starts as soon as the path is known, for the area of the
    // window full-screen over its screen, which is what it usually gets.
    const QScreen* own = screen();
    if (!own) {
        decoding_.drop();
        ahead_.reset();
        return;
    }
    const double ratio = own->devicePixelRatio();
    const QSize device =
        PictureBox::deviceSizeOf(displayAreaOf(own->geometry().size()).size(), ratio);
    ahead_ = DecodingAhead{requestPicture(device), device, ratio};
}

void FrmVisu::showPicture() {
    redraw_.stop();
    drawnSize_ = Picture1->deviceSize();
    drawnRatio_ = Picture1->devicePixelRatioF();
    const std::optional<DecodingAhead> ahead = std::exchange(ahead_, std::nullopt);
    if (ahead && ahead->ticket.current() && ahead->device == drawnSize_ &&
        ahead->ratio == drawnRatio_)
        return; // drawn, or drawn once decoded
    Picture1->clear();
    requestPicture(drawnSize_);
}

LatestRequest::Ticket FrmVisu::requestPicture(QSize device) {
    // Bytes that name no file and are no UTF-8 (a photo.txt the host wrote
    // in Windows-1252) stand for the UTF-8 form of their text, which is how
    // names are stored here.
    const QByteArray utf8 = pathText_.toUtf8();
    const QByteArray otherForm =
        utf8 != pathBytes_ && !QUtf8StringView(pathBytes_).isValidUtf8() ? utf8 : QByteArray();
    const LatestRequest::Ticket ticket = decoding_.next();
    FileSystem* files = &files_;
    PictureLoader* loader = &pictures_;
    calls_.post(
        this,
        [this, ticket, files, loader, path = pathBytes_, otherForm, device,
         name = pathText_.section(QLatin1Char('/'), -1)]() -> vorlane::CallQueue::Continuation {
            if (!ticket.current())
                return {};
            const QByteArray opened =
                !otherForm.isEmpty() && !files->identify(path) ? otherForm : path;
            std::optional<PlacedPicture> placed = placePicture(opened, device, -1, *loader);
            if (!placed)
                return {};
            return [this, ticket, name, placed = std::move(*placed)] {
                if (ticket.current())
                    Picture1->drawPicture(placed.image, placed.rect, name);
            };
        });
    return ticket;
}

void FrmVisu::Command1_Click() {
    // A picture still decoding is not waited for, nor shown.
    decoding_.drop();
    if (renomeur_)
        renomeur_->close();
    close();
    QCoreApplication::quit();
}

void FrmVisu::AfficheRenomeur() {
    if (!renomeur_) {
        renomeur_ = new FrmRenomer(files_, messages_, calls_, places_, this);
        renomeur_->installEventFilter(this);
        vorlane::activateWhenExposed(renomeur_, calls_);
    }
    renomeur_->show();
    renomeur_->raise();
    renomeur_->activateWindow();
}

} // namespace vorlane::pictarn
