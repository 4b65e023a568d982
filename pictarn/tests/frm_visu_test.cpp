// The viewer offscreen: start-up layout and request file, the navigation chain,
// pictures that do not load, and the way to the renamer.
#include "common/twips.h"
#include "pictarn/drive_list.h"
#include "pictarn/file_list.h"
#include "pictarn/folder_list.h"
#include "pictarn/frm_renomer.h"
#include "pictarn/frm_visu.h"
#include "pictarn/picture_box.h"
#include "pictarn/picture_fitting.h"
#include "pictarn/qt_picture_loader.h"
#include "pictarn/tests/window_fixture.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <sys/stat.h>

using namespace vorlane::pictarn;
using namespace vorlane::pictarn::testing;
using vorlane::twipsToPixels;

namespace {

class FrmVisuTest : public RootFolderTest {
protected:
    std::unique_ptr<FrmVisu> open() {
        auto window = std::make_unique<FrmVisu>(files, pictures, messages, places);
        window->show();
        return window;
    }
    void clickFile(FrmVisu& w, const QString& name) {
        const auto found = w.Fi->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        const QRect r = w.Fi->visualItemRect(found.front());
        QTest::mouseClick(w.Fi->viewport(), Qt::LeftButton, {}, r.center());
    }
    // The rectangle the fitting rule gives for a picture in the display area.
    static QRectF expectedRect(const FrmVisu& w, QSize natural) {
        const auto r = fitPicture(w.Picture1->width(), w.Picture1->height(), natural.width(),
                                  natural.height(), true);
        return r ? QRectF(float(r->x), float(r->y), r->width, r->height) : QRectF();
    }
    QtPictureLoader pictures;
};

TEST_F(FrmVisuTest, StartUpCoversTheScreenAndLaysOutTheControls) {
    auto w = open();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const double sw = screen.width() * 15.0, sh = screen.height() * 15.0;
    EXPECT_EQ(w->windowTitle(), QStringLiteral("PICTARN"));
    EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(w->geometry(), screen);
    EXPECT_EQ(w->Frame1->geometry(), vorlane::twipsRect(120, 0, sw - 200, 735));
    EXPECT_EQ(w->Picture1->geometry(), vorlane::twipsRect(2760, 840, sw - 2900, sh - 1000));
    EXPECT_EQ(w->Fi->geometry(), vorlane::twipsRect(120, 4200, 2535, sh - 4200));
    EXPECT_EQ(w->Command1->x(), twipsToPixels(sw - 200 - 1300));
    EXPECT_EQ(w->Command1->text(), QStringLiteral("Fermer"));
    EXPECT_EQ(w->Label1->text(), QStringLiteral("Chemin fichier"));
    EXPECT_EQ(w->TxtChemin->pos(), vorlane::twipsPoint(120, 360));
    if (sw >= 14000) { // wide enough for the path box and both buttons
        EXPECT_EQ(w->TxtChemin->size(), vorlane::twipsSize(10212, 285));
    }
    EXPECT_EQ(w->DD->geometry(), vorlane::twipsRect(120, 840, 2535, 315));
    EXPECT_EQ(w->Dos->geometry(), vorlane::twipsRect(120, 1200, 2535, 3015));
    // "Renomeur" sits left of "Fermer", clear of it and of the path box.
    EXPECT_EQ(w->CmdRenomeur->text(), QStringLiteral("Renomeur"));
    EXPECT_LT(w->CmdRenomeur->geometry().right(), w->Command1->x());
    EXPECT_GT(w->CmdRenomeur->x(), w->TxtChemin->geometry().right());
    EXPECT_EQ(w->DD->itemText(0), QStringLiteral("c:"));
}

TEST_F(FrmVisuTest, StartUpShowsThePictureThatPhotoTxtNames) {
    write("images/a.jpg", encode(filled(3000, 1000, Qt::red), "JPEG"));
    write("photo.txt", at("images/a.jpg").toUtf8());
    auto w = open();
    EXPECT_EQ(w->TxtChemin->text(), at("images/a.jpg"));
    ASSERT_TRUE(w->Picture1->hasPicture());
    EXPECT_EQ(w->Picture1->pictureRect(), expectedRect(*w, {3000, 1000}));
    // Drawn, and still there after a repaint.
    const QRectF r = w->Picture1->pictureRect();
    for (int pass = 0; pass < 2; ++pass) {
        const QImage shot = w->Picture1->grab().toImage();
        const QColor inside = shot.pixelColor(r.center().toPoint());
        EXPECT_GT(inside.red(), 200);
        EXPECT_LT(inside.green(), 60);
        EXPECT_NE(shot.pixelColor(int(r.center().x()), int(r.top()) - 3), inside);
        w->Picture1->repaint();
    }
    EXPECT_TRUE(messages.calls.empty());
}

TEST_F(FrmVisuTest, PathsThatNameNoPictureLeaveTheAreaClearedAndTheWindowWorking) {
    write("a.jpg", encode(filled(40, 30, Qt::blue), "JPEG"));
    write("corrupt.jpg", encode(filled(400, 300, Qt::blue), "JPEG").left(60));
    write("huge.jpg", withFrameSize(encode(filled(40, 30, Qt::blue), "JPEG"), 60000, 60000));
    write("photo.txt", (at("a.jpg") + "\n").toUtf8());
    auto w = open();
    // The line break stays part of the path, which names no file.
    EXPECT_EQ(w->TxtChemin->text(), at("a.jpg") + "\n");
    EXPECT_FALSE(w->Picture1->hasPicture());

    const QString cases[] = {at("corrupt.jpg"), at("huge.jpg"), at("missing.jpg"), at("a.j"),
                             QString(),         root(),         at("photo.txt")};
    for (const QString& path : cases) {
        w->TxtChemin->setText(at("a.jpg"));
        ASSERT_TRUE(w->Picture1->hasPicture());
        w->TxtChemin->setText(path);
        EXPECT_FALSE(w->Picture1->hasPicture()) << path.toStdString();
        EXPECT_TRUE(w->isVisible());
    }
    // Typing, one keystroke at a time, ends on the picture.
    w->TxtChemin->clear();
    QTest::keyClicks(w->TxtChemin, at("a.jpg"));
    EXPECT_TRUE(w->Picture1->hasPicture());
    EXPECT_EQ(w->Picture1->pictureRect(), expectedRect(*w, {40, 30}));
    EXPECT_TRUE(messages.calls.empty());
}

TEST_F(FrmVisuTest, PipesNamedLikePicturesNeitherListNorBlock) {
    // Opening a pipe that no one writes to would wait for ever.
    const QByteArray jpeg = encode(filled(40, 30, Qt::blue), "JPEG");
    write("b.jpg", jpeg);
    write("c.jpg", jpeg);
    ASSERT_EQ(::mkfifo(QFile::encodeName(at("a.jpg")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(at("a.jpg"), at("lien.jpg")));
    write("photo.txt", at("a.jpg").toUtf8());
    auto w = open();
    EXPECT_EQ(w->TxtChemin->text(), at("a.jpg"));
    EXPECT_FALSE(w->Picture1->hasPicture());
    EXPECT_EQ(w->Fi->names(), (QStringList{"b.jpg", "c.jpg"}));

    // A listed picture that became a pipe since the list was read.
    ASSERT_TRUE(QFile::remove(at("c.jpg")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(at("c.jpg")).constData(), 0600), 0);
    clickFile(*w, "b.jpg");
    EXPECT_TRUE(w->Picture1->hasPicture());
    clickFile(*w, "c.jpg");
    EXPECT_EQ(w->TxtChemin->text(), root() + "/c.jpg");
    EXPECT_FALSE(w->Picture1->hasPicture());
    w->TxtChemin->setText(at("lien.jpg"));
    EXPECT_FALSE(w->Picture1->hasPicture());
    EXPECT_TRUE(messages.calls.empty());
}

TEST_F(FrmVisuTest, LongPathsBrowseAndLoadOrQuietlyDoNot) {
    // Folders of 200 characters, down to a picture whose path is 4000 long.
    QString deep = rootDir.path();
    while (deep.size() < 4000 - 210)
        deep += "/" + QString(200, 'd');
    const QString name = QString(4000 - deep.size() - 5, 'f') + ".jpg";
    ASSERT_TRUE(QDir().mkpath(deep));
    ASSERT_TRUE(writeBytes(deep + "/" + name, encode(filled(40, 30, Qt::blue), "JPEG")));
    auto w = open();
    ASSERT_TRUE(w->Dos->setPath(deep));
    EXPECT_EQ(w->Fi->names(), QStringList{name});
    clickFile(*w, name);
    EXPECT_EQ(w->TxtChemin->text().size(), 4000);
    EXPECT_TRUE(w->Picture1->hasPicture());

    // Longer than the system takes: nothing shown, the lists stay where they were.
    const QString tooLong = deep + "/" + QString(300, 'x') + "/" + QString(3000, 'y');
    w->TxtChemin->setText(tooLong);
    EXPECT_FALSE(w->Picture1->hasPicture());
    EXPECT_FALSE(w->Dos->setPath(tooLong));
    EXPECT_EQ(w->Dos->path(), deep);
    EXPECT_TRUE(messages.calls.empty());
}

TEST_F(FrmVisuTest, MissingRequestFileLeavesAnEmptyPathBox) {
    auto w = open();
    EXPECT_TRUE(w->TxtChemin->text().isEmpty());
    EXPECT_FALSE(w->Picture1->hasPicture());
    EXPECT_TRUE(messages.calls.empty());
}

TEST_F(FrmVisuTest, FileListShowsPicturesAndAClickShowsOne) {
    const QByteArray jpeg = encode(filled(50, 100, Qt::green), "JPEG");
    for (const char* name : {"a.jpg", "IMG_1.JPG", "c.bmp", "d.jpeg", "e.gif", "f.png", "g.txt"})
        write(name, jpeg);
    write("photos/x.jpg", jpeg);
    auto w = open();
    EXPECT_EQ(w->Dos->path(), root());
    EXPECT_EQ(w->Fi->names(), (QStringList{"a.jpg", "c.bmp", "d.jpeg", "IMG_1.JPG"}));

    // In the root folder the join doubles the separator; the picture loads all the same.
    clickFile(*w, "IMG_1.JPG");
    EXPECT_EQ(w->TxtChemin->text(), root() + "/IMG_1.JPG");
    EXPECT_TRUE(w->Picture1->hasPicture());

    // Opening a folder refills the files; path and picture wait for a click.
    const auto entry = w->Dos->findItems("photos", Qt::MatchEndsWith);
    ASSERT_EQ(entry.size(), 1);
    emit w->Dos->itemActivated(entry.front());
    EXPECT_EQ(w->Dos->path(), at("photos"));
    EXPECT_EQ(w->Fi->names(), QStringList{"x.jpg"});
    EXPECT_EQ(w->TxtChemin->text(), root() + "/IMG_1.JPG");
    clickFile(*w, "x.jpg");
    EXPECT_EQ(w->TxtChemin->text(), at("photos/x.jpg"));
    write("photos/y.jpg", jpeg);
    w->Dos->setPath(at("photos"));
    w->Fi->setFocus();
    QTest::keyClick(w->Fi, Qt::Key_Down);
    QTest::keyClick(w->Fi, Qt::Key_Down);
    EXPECT_EQ(w->TxtChemin->text(), at("photos/y.jpg"));

    // The chain leads back up.
    const auto up = w->Dos->findItems(QDir(rootDir.path()).dirName(), Qt::MatchEndsWith);
    ASSERT_FALSE(up.isEmpty());
    emit w->Dos->itemActivated(up.front());
    EXPECT_EQ(w->Dos->path(), rootDir.path());
    EXPECT_EQ(w->Fi->count(), 4);
}

TEST_F(FrmVisuTest, DrivesMoveTheFolderListUnlessUnreadable) {
    write("sub/a.jpg", "x");
    auto w = open();
    ASSERT_TRUE(w->Dos->setPath(at("sub")));
    w->DD->setCurrentIndex(w->DD->findText("x:"));
    EXPECT_EQ(w->Dos->path(), at("sub"));
    w->DD->setCurrentIndex(w->DD->findText("/"));
    EXPECT_EQ(w->Dos->path(), QStringLiteral("/"));
    EXPECT_TRUE(messages.calls.empty());
}

TEST_F(FrmVisuTest, RenamerIsCreatedOnceAndReturningMovesTheFolderListHome) {
    write("sub/a.jpg", "x");
    auto w = open();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    QTest::keyClick(w.get(), Qt::Key_R, Qt::ControlModifier);
    FrmRenomer* first = w->renomeur();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(first->isModal());
    QTest::mouseClick(w->CmdRenomeur, Qt::LeftButton);
    EXPECT_EQ(w->renomeur(), first);

    // Away in the renamer, then back to the viewer.
    ASSERT_TRUE(w->Dos->setPath(at("sub")));
    QApplication::setActiveWindow(first);
    QApplication::processEvents();
    QApplication::setActiveWindow(w.get());
    QApplication::processEvents();
    EXPECT_EQ(w->Dos->path(), root());

    // "Quitter" unloads it; the next opening starts afresh.
    first->deb->setText("texte");
    QTest::mouseClick(first->Command3, Qt::LeftButton);
    QTRY_VERIFY(w->renomeur() == nullptr);
    w->AfficheRenomeur();
    ASSERT_NE(w->renomeur(), nullptr);
    EXPECT_TRUE(w->renomeur()->deb->text().isEmpty());
}

TEST_F(FrmVisuTest, FermerClosesTheViewerAndTheRenamer) {
    auto w = open();
    w->AfficheRenomeur();
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
    QTRY_VERIFY(w->renomeur() == nullptr);
}

} // namespace
