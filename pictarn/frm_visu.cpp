// The viewer window: start-up layout, navigation chain, path box, renamer access.
#include "pictarn/frm_visu.h"

#include "common/read_txt.h"
#include "common/twips.h"
#include "pictarn/drive_list.h"
#include "pictarn/file_list.h"
#include "pictarn/folder_list.h"
#include "pictarn/frm_renomer.h"
#include "pictarn/module_img.h"
#include "pictarn/path_rules.h"
#include "pictarn/picture_box.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QGuiApplication>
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

FrmVisu::FrmVisu(FileSystem& files, PictureLoader& pictures, vorlane::MessageBox& messages,
                 vorlane::Places places, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), files_(files), pictures_(pictures),
      messages_(messages), places_(std::move(places)) {
    setWindowTitle(QStringLiteral("PICTARN"));

    DD = new DriveList(files_, this);
    DD->setGeometry(twipsRect(120, 840, 2535, 315));
    Dos = new FolderList(files_, this);
    Dos->setGeometry(twipsRect(120, 1200, 2535, 3015));
    Fi = new FileList(files_, kPicturePattern, this);
    Fi->setGeometry(twipsRect(120, 4200, 2535, 3144));
    Picture1 = new PictureBox(this);
    Picture1->setGeometry(twipsRect(2760, 840, 9252, 6735));
    Frame1 = new QGroupBox(this);
    Frame1->setGeometry(twipsRect(120, 0, 11775, 735));
    Command1 = new QPushButton(QStringLiteral("Fermer"), Frame1);
    Command1->setGeometry(twipsRect(10440, 240, 1215, 375));
    TxtChemin = new QLineEdit(Frame1);
    TxtChemin->setGeometry(twipsRect(120, 360, 10212, 285));
    Label1 = new QLabel(QStringLiteral("Chemin fichier"), Frame1);
    Label1->setGeometry(twipsRect(120, 120, 8295, 255));
    // The renamer's way in: a button left of "Fermer", and Ctrl+R.
    CmdRenomeur = new QPushButton(QStringLiteral("Renomeur"), Frame1);
    CmdRenomeur->setGeometry(twipsRect(10440 - 1320, 240, 1215, 375));

    setTabOrder(DD, Dos);
    setTabOrder(Dos, Fi);
    setTabOrder(Fi, Command1);
    setTabOrder(Command1, TxtChemin);
    setTabOrder(TxtChemin, CmdRenomeur);

    connect(DD, &QComboBox::currentIndexChanged, this, &FrmVisu::DD_Change);
    connect(Dos, &FolderList::pathChanged, this, &FrmVisu::Dos_Change);
    connect(Fi, &QListWidget::itemClicked, this, &FrmVisu::Fi_Click);
    // Arrow keys in the file list browse the pictures as clicks do.
    connect(Fi, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem* current) { Fi_Click(current); });
    connect(TxtChemin, &QLineEdit::textChanged, this, &FrmVisu::TxtChemin_Change);
    connect(Command1, &QPushButton::clicked, this, &FrmVisu::Command1_Click);
    connect(CmdRenomeur, &QPushButton::clicked, this, &FrmVisu::AfficheRenomeur);
    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_R), this);
    connect(shortcut, &QShortcut::activated, this, &FrmVisu::AfficheRenomeur);

    Form_Load();
}

FrmVisu::~FrmVisu() {
    delete renomeur_.data();
}

FrmRenomer* FrmVisu::renomeur() const {
    return renomeur_.data();
}

void FrmVisu::Form_Load() {
    // 1-2: cover the screen; the picture is drawn last, with the area's final size.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect screenRect = screen ? screen->geometry() : QRect(0, 0, 800, 600);
    const double screenHeight = vorlane::pixelsToTwips(screenRect.height());
    const double screenWidth = vorlane::pixelsToTwips(screenRect.width());
    setGeometry(screenRect);

    // 3
    const double frameWidth = screenWidth - 200;
    Frame1->setGeometry(twipsRect(120, 0, frameWidth, 735));
    // 4-5
    Picture1->setGeometry(twipsRect(2760, 840, screenWidth - 2900, screenHeight - 1000));
    // 6
    Fi->setGeometry(twipsRect(120, 4200, 2535, screenHeight - 4200));
    // 7
    const double closeLeft = frameWidth - 1300;
    Command1->move(twipsToPixels(closeLeft), Command1->y());
    const double renamerLeft = closeLeft - 1320;
    CmdRenomeur->move(twipsToPixels(renamerLeft), CmdRenomeur->y());
    // On a narrow screen the path box gives way to the renamer's button.
    if (120 + 10212 > renamerLeft - 105)
        TxtChemin->resize(twipsToPixels(std::max(0.0, renamerLeft - 105 - 120)),
                          TxtChemin->height());
    // 8
    // photo.txt names one file: a path and a line end at most.
    constexpr std::size_t maxPhotoTxtBytes = PATH_MAX + 1;
    TxtChemin->setText(vorlane::ReadTxT(places_.fromWindowsPath(QStringLiteral("C:\\")),
                                        QStringLiteral("photo.txt"), maxPhotoTxtBytes)
                           .value_or(QString()));
}

void FrmVisu::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!shown_) {
        shown_ = true;
        Form_Activate();
    }
}

bool FrmVisu::event(QEvent* event) {
    // Activate means coming back from another window of this program, not
    // from another program.
    if (event->type() == QEvent::WindowActivate && otherWindowWasActive_) {
        otherWindowWasActive_ = false;
        Form_Activate();
    }
    return QWidget::event(event);
}

bool FrmVisu::eventFilter(QObject* watched, QEvent* event) {
    // qobject_cast rather than a comparison with renomeur_: the filter also
    // sees events while the renamer is being destroyed.
    if (event->type() == QEvent::WindowActivate && qobject_cast<FrmRenomer*>(watched))
        otherWindowWasActive_ = true;
    return QWidget::eventFilter(watched, event);
}

void FrmVisu::Form_Activate() {
    Dos->setPath(places_.fromWindowsPath(QStringLiteral("c:\\")));
}

void FrmVisu::DD_Change() {
    // A drive that cannot be read leaves the folder list where it was.
    Dos->setPath(DD->drivePath());
}

void FrmVisu::Dos_Change() {
    Fi->setPath(Dos->path());
}

void FrmVisu::Fi_Click(QListWidgetItem* item) {
    if (item)
        TxtChemin->setText(joinFolderAndName(Fi->path(), item->text()));
}

void FrmVisu::TxtChemin_Change() {
    AfficheImage(TxtChemin->text(), *Picture1, -1, pictures_);
}

void FrmVisu::Command1_Click() {
    if (renomeur_)
        renomeur_->close();
    close();
    QCoreApplication::quit();
}

void FrmVisu::AfficheRenomeur() {
    if (!renomeur_) {
        renomeur_ = new FrmRenomer(files_, messages_, places_, this);
        renomeur_->setAttribute(Qt::WA_DeleteOnClose);
        renomeur_->installEventFilter(this);
    }
    renomeur_->show();
    renomeur_->raise();
    renomeur_->activateWindow();
}

} // namespace vorlane::pictarn
