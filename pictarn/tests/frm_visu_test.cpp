// The viewer offscreen: layout from the window's size, request file and command line,
// the navigation chain, pictures that do not load, what screen readers are told, and
// the way to the renamer.
#include "pictarn/tests/viewer_fixture.h"
#include "pictarn/ui/frm_renomer.h"

#include <QAccessible>

using namespace vorlane::pictarn;
using namespace vorlane::pictarn::testing;
using vorlane::twipsToPixels;
using vorlane::pictarn::fakes::FakePictureLoader;

namespace {

// The layout of steps from the window's size w x h (pixels).
void expectLayoutFor(const Viewer& v, int w, int h) {
    const double tw = w * 15.0, th = h * 15.0;
    EXPECT_EQ(v.Frame1->geometry(), vorlane::twipsRect(120, 0, tw - 200, 735));
    EXPECT_EQ(v.Picture1->geometry(), vorlane::twipsRect(2760, 840, tw - 2900, th - 1000));
    EXPECT_EQ(v.Fi->geometry(), vorlane::twipsRect(120, 4200, 2535, th - 4200));
    EXPECT_EQ(v.Command1->x(), twipsToPixels(tw - 200 - 1300));
    // "Renomeur" sits left of "Fermer", clear of it and of the path box.
    EXPECT_LT(v.CmdRenomeur->geometry().right(), v.Command1->x());
    EXPECT_GT(v.CmdRenomeur->x(), v.TxtChemin->geometry().right());
    if (tw >= 14000) { // wide enough for the path box and both buttons
        EXPECT_EQ(v.TxtChemin->size(), vorlane::twipsSize(10212, 285));
    }
}

TEST_F(FrmVisuTest, StartsFullScreenAndLaysOutFromTheWindowsOwnSize) {
    write("a.jpg", encode(filled(3000, 1000, Qt::red), "JPEG"));
    write("photo.txt", at("a.jpg").toUtf8());
    auto v = open();
    FrmVisu& w = *v->window;
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("PICTARN"));
    EXPECT_TRUE(w.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(w.isFullScreen());
    EXPECT_EQ(w.geometry(), screen);
    expectLayoutFor(*v, screen.width(), screen.height());
    EXPECT_EQ(v->Command1->text(), QStringLiteral("Fermer"));
    EXPECT_EQ(v->Label1->text(), QStringLiteral("Chemin fichier"));
    EXPECT_EQ(v->CmdRenomeur->text(), QStringLiteral("Renomeur"));
    EXPECT_EQ(v->TxtChemin->pos(), vorlane::twipsPoint(120, 360));
    EXPECT_EQ(v->DD->geometry(), vorlane::twipsRect(120, 840, 2535, 315));
    EXPECT_EQ(v->Dos->geometry(), vorlane::twipsRect(120, 1200, 2535, 3015));
    EXPECT_EQ(v->DD->itemText(0), QStringLiteral("c:"));
    EXPECT_EQ(v->Picture1->pictureRect(), expectedRect(*v, {3000, 1000}));

    // Whatever size the window manager or compositor gives the window, not
    // the screen's: the layout follows it, and the picture is fitted again.
    for (const QSize size : {QSize(1000, 700), QSize(640, 400), screen.size()}) {
        w.resize(size);
        QTRY_COMPARE(w.size(), size);
        expectLayoutFor(*v, size.width(), size.height());
        QTRY_COMPARE(v->Picture1->pictureRect(), expectedRect(*v, {3000, 1000}));
    }
}

TEST_F(FrmVisuTest, StartUpShowsThePictureThatPhotoTxtNames) {
    write("images/a.jpg", encode(filled(3000, 1000, Qt::red), "JPEG"));
    write("photo.txt", at("images/a.jpg").toUtf8());
    auto v = open();
    EXPECT_EQ(v->TxtChemin->text(), at("images/a.jpg"));
    ASSERT_TRUE(v->Picture1->hasPicture());
    EXPECT_EQ(v->Picture1->pictureRect(), expectedRect(*v, {3000, 1000}));
    // Drawn, and still there after a repaint.
    const QRectF r = v->Picture1->pictureRect();
    for (int pass = 0; pass < 2; ++pass) {
        const QImage shot = v->Picture1->grab().toImage();
        const QColor inside = shot.pixelColor(r.center().toPoint());
        EXPECT_GT(inside.red(), 200);
        EXPECT_LT(inside.green(), 60);
        EXPECT_NE(shot.pixelColor(int(r.center().x()), int(r.top()) - 3), inside);
        v->Picture1->repaint();
    }
    // The lists start in the root folder, as without a picture.
    EXPECT_EQ(v->Dos->path(), root());
    EXPECT_TRUE(messages.calls.empty());
}

TEST_F(FrmVisuTest, PictureOnTheCommandLineStandsInPlaceOfPhotoTxt) {
    write("photos/b.jpg", encode(filled(50, 100, Qt::green), "JPEG"));
    write("photos/c.jpg", encode(filled(50, 100, Qt::green), "JPEG"));
    write("a.jpg", encode(filled(40, 30, Qt::blue), "JPEG"));
    write("photo.txt", at("a.jpg").toUtf8());
    auto v = open(QFile::encodeName(at("photos/b.jpg")));
    EXPECT_EQ(v->TxtChemin->text(), at("photos/b.jpg"));
    ASSERT_TRUE(v->Picture1->hasPicture());
    EXPECT_EQ(v->Picture1->pictureRect(), expectedRect(*v, {50, 100}));
    // The lists start in its folder.
    EXPECT_EQ(v->Dos->path(), at("photos"));
    EXPECT_EQ(v->Fi->names(), (QStringList{"b.jpg", "c.jpg"}));
    // Returning from the renamer goes to the root folder, as always.
    v->window->AfficheRenomeur();
    QApplication::setActiveWindow(v->window->renomeur());
    QApplication::processEvents();
    QApplication::setActiveWindow(v->window.get());
    QTRY_VERIFY(v->Dos->path() == QFile::encodeName(root()));

    // A picture that does not load still stands in place of photo.txt; the
    // lists then start in its folder, or the root folder when that is gone.
    auto missing = open(QFile::encodeName(at("photos/missing.jpg")));
    EXPECT_EQ(missing->TxtChemin->text(), at("photos/missing.jpg"));
    EXPECT_FALSE(missing->Picture1->hasPicture());
    EXPECT_EQ(missing->Dos->path(), at("photos"));
    auto nowhere = open(QFile::encodeName(at("gone/a.jpg")));
    EXPECT_EQ(nowhere->Dos->path(), root());
    EXPECT_TRUE(messages.calls.empty());
}

TEST_F(FrmVisuTest, PhotoTxtInTheHostsCodePageOpensTheUtf8FileItNames) {
    // The host writes Windows-1252; the file's name on disk is UTF-8.
    write(QStringLiteral("Été à la plage.JPG"), encode(filled(60, 20, Qt::red), "JPEG"));
    writeRaw("photo.txt", rawAt("\xC9t\xE9 \xE0 la plage.JPG"));
    auto v = open();
    EXPECT_EQ(v->TxtChemin->text(), at(QStringLiteral("Été à la plage.JPG")));
    ASSERT_TRUE(v->Picture1->hasPicture());
    EXPECT_EQ(v->Picture1->pictureRect(), expectedRect(*v, {60, 20}));
}

TEST_F(FrmVisuTest, ANewerRequestSupersedesOneNotYetShown) {
    FakePictureLoader fake;
    fake.add(rawAt("a.jpg"), filled(40, 30, Qt::red));
    fake.add(rawAt("b.jpg"), filled(30, 40, Qt::blue));
    write("one/x.jpg", "x");
    write("two/y.jpg", "y");
    auto v = open(fake);
    calls.autoRun = false;
    fake.loads.clear();
    files.listed.clear();

    v->TxtChemin->setText(at("a.jpg"));
    v->TxtChemin->setText(at("b.jpg"));
    v->Dos->setPath(at("one"));
    v->Dos->setPath(at("two"));
    // Nothing waits for the calls: the area is cleared, the lists unchanged.
    EXPECT_FALSE(v->Picture1->hasPicture());
    EXPECT_EQ(v->Dos->path(), root());
    while (calls.runNext()) {
    }
    // Only the newest of each kind ran and was shown.
    ASSERT_EQ(fake.loads.size(), 1u);
    EXPECT_EQ(fake.loads[0].path, rawAt("b.jpg"));
    EXPECT_EQ(v->Picture1->pictureRect(), expectedRect(*v, {30, 40}));
    EXPECT_EQ(v->Dos->path(), at("two"));
    EXPECT_EQ(v->Fi->names(), QStringList{"y.jpg"});
    EXPECT_EQ(std::count(files.listed.begin(), files.listed.end(), rawAt("one")), 0);

    // A result that arrives after a newer request is dropped, not shown.
    v->TxtChemin->setText(at("a.jpg"));
    ASSERT_FALSE(calls.queued.empty());
    auto work = std::move(calls.queued.front().second);
    calls.queued.pop_front();
    const auto showA = work();
    v->TxtChemin->setText(QStringLiteral("rien"));
    if (showA)
        showA();
    while (calls.runNext()) {
    }
    EXPECT_FALSE(v->Picture1->hasPicture());
}

TEST_F(FrmVisuTest, FocusAloneNeverChangesThePicture) {
    FakePictureLoader fake;
    for (const char* name : {"a.jpg", "b.jpg", "shown.jpg"})
        write(name, "x");
    fake.add(rawAt("a.jpg"), filled(40, 30, Qt::red));
    fake.add(rawAt("b.jpg"), filled(30, 40, Qt::blue));
    fake.add(rawAt("shown.jpg"), filled(50, 50, Qt::green));
    write("photo.txt", at("shown.jpg").toUtf8());
    auto v = open(fake);
    v->window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(v->window.get()));
    ASSERT_EQ(v->TxtChemin->text(), at("shown.jpg"));

    // Tab from the folder list into "Fichiers".
    v->Dos->setFocus(Qt::TabFocusReason);
    QTest::keyClick(v->Dos, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), v->Fi);
    EXPECT_EQ(v->TxtChemin->text(), at("shown.jpg"));
    EXPECT_EQ(v->Picture1->pictureRect(), expectedRect(*v, {50, 50}));
    // The arrow keys still browse.
    QTest::keyClick(v->Fi, Qt::Key_Down);
    ASSERT_NE(v->Fi->currentItem(), nullptr);
    // In the root folder, with the doubled separator of a click there.
    EXPECT_EQ(v->TxtChemin->text().toStdString(),
              (root() + "/" + v->Fi->currentItem()->text()).toStdString());
    EXPECT_NE(v->TxtChemin->text(), at("shown.jpg"));
}

TEST_F(FrmVisuTest, APassingActivationOnTheWayBackToTheRenamerChangesNothing) {
    write("sub/a.jpg", "x");
    auto v = open();
    FrmVisu* w = v->window.get();
    w->AfficheRenomeur();
    FrmRenomer* renamer = w->renomeur();
    QApplication::setActiveWindow(renamer);
    QApplication::processEvents();
    ASSERT_TRUE(moveTo(v->Dos, at("sub")));
    // A box of the renamer closes: the window manager hands the viewer the
    // activation for a moment, then the renamer has it again.
    QApplication::setActiveWindow(w);
    QApplication::processEvents();
    QApplication::setActiveWindow(renamer);
    QTest::qWait(400);
    EXPECT_EQ(v->Dos->path(), at("sub"));
    // A real return, which stays, still moves the folder list home.
    QApplication::setActiveWindow(w);
    QTRY_VERIFY(v->Dos->path() == QFile::encodeName(root()));
}

TEST_F(FrmVisuTest, PathsThatNameNoPictureLeaveTheAreaClearedAndTheWindowWorking) {
    write("a.jpg", encode(filled(40, 30, Qt::blue), "JPEG"));
    write("corrupt.jpg", encode(filled(400, 300, Qt::blue), "JPEG").left(60));
    write("huge.jpg", withFrameSize(encode(filled(40, 30, Qt::blue), "JPEG"), 60000, 60000));
    write("photo.txt", (at("a.jpg") + "\n").toUtf8());
    auto v = open();
    // The line break stays part of the path, which names no file.
    EXPECT_EQ(v->TxtChemin->text(), at("a.jpg") + "\n");
    EXPECT_FALSE(v->Picture1->hasPicture());

    const QString cases[] = {at("corrupt.jpg"), at("huge.jpg"), at("missing.jpg"), at("a.j"),
                             QString(),         root(),         at("photo.txt")};
    for (const QString& path : cases) {
        v->TxtChemin->setText(at("a.jpg"));
        ASSERT_TRUE(v->Picture1->hasPicture());
        v->TxtChemin->setText(path);
        EXPECT_FALSE(v->Picture1->hasPicture()) << path.toStdString();
        EXPECT_TRUE(v->window->isVisible());
    }
    // Typing, one keystroke at a time, ends on the picture.
    v->TxtChemin->clear();
    QTest::keyClicks(v->TxtChemin, at("a.jpg"));
    EXPECT_TRUE(v->Picture1->hasPicture());
    EXPECT_EQ(v->Picture1->pictureRect(), expectedRect(*v, {40, 30}));
    EXPECT_TRUE(messages.calls.empty());
}

TEST_F(FrmVisuTest, PicturesAreFittedInDevicePixelsAndDecodedAtTheDrawnSize) {
    FakePictureLoader loader;
    loader.add(QFile::encodeName(at("small.jpg")), filled(101, 51, Qt::red));
    loader.add(QFile::encodeName(at("wide.jpg")), filled(6000, 1000, Qt::blue));
    auto v = open(loader, QFile::encodeName(at("small.jpg")));
    const QSize area = v->Picture1->deviceSize();
    // Decoded once, for the area's final size.
    ASSERT_EQ(loader.loads.size(), 1u);
    EXPECT_EQ(loader.loads[0].bound, area);
    // Smaller than the area: one picture pixel per device pixel, on whole pixels.
    const QRectF small = v->Picture1->pictureRect();
    EXPECT_EQ(small.size(), QSizeF(101, 51));
    EXPECT_EQ(small.x(), std::round((area.width() - 101) / 2.0));
    // Larger: decoded to the area's width, drawn as decoded.
    v->TxtChemin->setText(at("wide.jpg"));
    ASSERT_EQ(loader.loads.size(), 2u);
    EXPECT_EQ(v->Picture1->picture().width(), area.width());
    EXPECT_EQ(v->Picture1->pictureRect().width(), area.width());
    EXPECT_EQ(v->Picture1->pictureRect(), expectedRect(*v, {6000, 1000}));
}

TEST_F(FrmVisuTest, ThePictureIsDecodedAheadForTheFullScreenAreaAndAgainOnlyForAnother) {
    FakePictureLoader loader;
    loader.add(QFile::encodeName(at("a.jpg")), filled(300, 200, Qt::red));
    loader.add(QFile::encodeName(at("b.jpg")), filled(200, 300, Qt::blue));
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    const QSize fullScreenArea =
        vorlane::twipsRect(2760, 840, screen.width() * 15.0 - 2900, screen.height() * 15.0 - 1000)
            .size();
    const struct {
        const char* name;
        bool fullScreen;
    } cases[] = {{"full-screen", true}, {"in a smaller window", false}};
    for (const auto& c : cases) {
        loader.loads.clear();
        // Decoded while the window is still being built, before it is shown;
        // a path given before the showing supersedes it.
        auto built = std::make_unique<FrmVisu>(files, loader, messages, calls, places,
                                               QFile::encodeName(at("a.jpg")));
        ASSERT_EQ(loader.loads.size(), 1u) << c.name;
        EXPECT_EQ(loader.loads[0].bound, fullScreenArea) << c.name;
        Viewer v(std::move(built));
        v.TxtChemin->setText(at("b.jpg"));
        ASSERT_EQ(loader.loads.size(), 2u) << c.name;
        EXPECT_EQ(loader.loads[1].path, QFile::encodeName(at("b.jpg"))) << c.name;
        EXPECT_EQ(loader.loads[1].bound, fullScreenArea) << c.name;

        if (c.fullScreen) {
            v.window->showFullScreenOverItsScreen();
            QTRY_VERIFY(v.window->geometry() == QGuiApplication::primaryScreen()->geometry());
        } else {
            v.window->resize(800, 600);
            v.window->show();
        }
        ASSERT_TRUE(QTest::qWaitForWindowExposed(v.window.get())) << c.name;
        QTRY_COMPARE(v.Picture1->pictureRect(), expectedRect(v, {200, 300}));
        // The first drawing comes once the showing has settled.
        QTest::qWait(50);
        // Full-screen, the decoding done ahead is drawn; in another area the
        // picture is decoded again for it.
        ASSERT_EQ(loader.loads.size(), c.fullScreen ? 2u : 3u) << c.name;
        EXPECT_EQ(loader.loads.back().path, QFile::encodeName(at("b.jpg"))) << c.name;
        EXPECT_EQ(loader.loads.back().bound, v.Picture1->deviceSize()) << c.name;
        EXPECT_EQ(v.Picture1->pictureRect(), expectedRect(v, {200, 300})) << c.name;
    }
}

TEST_F(FrmVisuTest, ScreenReadersHearEveryControlsNameAndWhatThePictureShows) {
    write("a.jpg", encode(filled(40, 30, Qt::blue), "JPEG"));
    write("photo.txt", at("a.jpg").toUtf8());
    auto v = open();
    struct Case {
        QWidget* control;
        QString name;
        QAccessible::Role role;
    };
    const Case cases[] = {
        {v->DD, QStringLiteral("Lecteur"), QAccessible::ComboBox},
        {v->Dos, QStringLiteral("Dossiers"), QAccessible::List},
        {v->Fi, QStringLiteral("Fichiers"), QAccessible::List},
        {v->TxtChemin, QStringLiteral("Chemin fichier"), QAccessible::EditableText},
        {v->Picture1, QStringLiteral("Image"), QAccessible::Graphic},
        {v->Command1, QStringLiteral("Fermer"), QAccessible::Button},
    };
    for (const Case& c : cases) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(c.control);
        ASSERT_NE(a, nullptr) << c.name.toStdString();
        EXPECT_EQ(a->text(QAccessible::Name), c.name);
        EXPECT_EQ(a->role(), c.role) << c.name.toStdString();
        EXPECT_FALSE(a->state().readOnly) << c.name.toStdString();
    }
    // The label names the path box, and says so.
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(v->TxtChemin);
    const auto labels = box->relations(QAccessible::Label);
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.front().first->object(), v->Label1);

    // The picture area describes what it shows, on every show and clear.
    QAccessibleInterface* area = QAccessible::queryAccessibleInterface(v->Picture1);
    EXPECT_EQ(area->text(QAccessible::Description), QStringLiteral("a.jpg"));
    v->TxtChemin->setText(at("missing.jpg"));
    EXPECT_EQ(area->text(QAccessible::Description), QStringLiteral("Aucune image"));
    v->TxtChemin->setText(at("a.jpg"));
    EXPECT_EQ(area->text(QAccessible::Description), QStringLiteral("a.jpg"));
    v->TxtChemin->clear();
    EXPECT_EQ(area->text(QAccessible::Description), QStringLiteral("Aucune image"));
}

TEST_F(FrmVisuTest, MissingRequestFileLeavesAnEmptyPathBox) {
    auto v = open();
    EXPECT_TRUE(v->TxtChemin->text().isEmpty());
    EXPECT_FALSE(v->Picture1->hasPicture());
    EXPECT_TRUE(messages.calls.empty());
}

TEST_F(FrmVisuTest, FileListShowsPicturesAndAClickShowsOne) {
    const QByteArray jpeg = encode(filled(50, 100, Qt::green), "JPEG");
    for (const char* name : {"a.jpg", "IMG_1.JPG", "c.bmp", "d.jpeg", "e.gif", "f.png", "g.txt"})
        write(name, jpeg);
    write("photos/x.jpg", jpeg);
    auto v = open();
    EXPECT_EQ(v->Dos->path(), root());
    EXPECT_EQ(v->Fi->names(), (QStringList{"a.jpg", "c.bmp", "d.jpeg", "IMG_1.JPG"}));

    // In the root folder the join doubles the separator; the picture loads all the same.
    clickFile(*v, "IMG_1.JPG");
    EXPECT_EQ(v->TxtChemin->text(), root() + "/IMG_1.JPG");
    EXPECT_TRUE(v->Picture1->hasPicture());

    // Opening a folder refills the files; path and picture wait for a click.
    const auto entry = v->Dos->findItems("photos", Qt::MatchEndsWith);
    ASSERT_EQ(entry.size(), 1);
    emit v->Dos->itemActivated(entry.front());
    EXPECT_EQ(v->Dos->path(), at("photos"));
    EXPECT_EQ(v->Fi->names(), QStringList{"x.jpg"});
    EXPECT_EQ(v->TxtChemin->text(), root() + "/IMG_1.JPG");
    clickFile(*v, "x.jpg");
    EXPECT_EQ(v->TxtChemin->text(), at("photos/x.jpg"));
    write("photos/y.jpg", jpeg);
    v->Dos->setPath(at("photos"));
    v->Fi->setFocus();
    QTest::keyClick(v->Fi, Qt::Key_Down);
    QTest::keyClick(v->Fi, Qt::Key_Down);
    EXPECT_EQ(v->TxtChemin->text(), at("photos/y.jpg"));

    // The chain leads back up.
    const auto up = v->Dos->findItems(QDir(rootDir.path()).dirName(), Qt::MatchEndsWith);
    ASSERT_FALSE(up.isEmpty());
    emit v->Dos->itemActivated(up.front());
    EXPECT_EQ(v->Dos->path(), rootDir.path());
    EXPECT_EQ(v->Fi->count(), 4);
}

TEST_F(FrmVisuTest, DrivesMoveTheFolderListUnlessUnreadable) {
    write("sub/a.jpg", "x");
    auto v = open();
    ASSERT_TRUE(moveTo(v->Dos, at("sub")));
    v->DD->setCurrentIndex(v->DD->findText("x:"));
    EXPECT_EQ(v->Dos->path(), at("sub"));
    // The second of the system's own drives ("/" on POSIX, another letter on Windows).
    const std::vector<Drive> drives = files.drives();
    ASSERT_GE(drives.size(), 2u);
    v->DD->setCurrentIndex(v->DD->findText(drives[1].label));
    EXPECT_EQ(v->Dos->path(), drives[1].path);
    EXPECT_TRUE(messages.calls.empty());
}

TEST_F(FrmVisuTest, RenamerIsCreatedOnceAndReturningMovesTheFolderListHome) {
    write("sub/a.jpg", "x");
    auto v = open();
    FrmVisu* w = v->window.get();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QTest::keyClick(w, Qt::Key_R, Qt::ControlModifier);
    FrmRenomer* first = w->renomeur();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(first->isModal());
    QTest::mouseClick(v->CmdRenomeur, Qt::LeftButton);
    EXPECT_EQ(w->renomeur(), first);

    // Away in the renamer, then back to the viewer.
    ASSERT_TRUE(moveTo(v->Dos, at("sub")));
    QApplication::setActiveWindow(first);
    QApplication::processEvents();
    QApplication::setActiveWindow(w);
    QTRY_VERIFY(v->Dos->path() == QFile::encodeName(root()));

    // "Quitter" unloads it; the next opening starts afresh.
    first->findChild<QLineEdit*>("deb")->setText("texte");
    QTest::mouseClick(first->findChild<QPushButton*>("Command3"), Qt::LeftButton);
    QTRY_VERIFY(w->renomeur() == nullptr);
    w->AfficheRenomeur();
    ASSERT_NE(w->renomeur(), nullptr);
    EXPECT_TRUE(w->renomeur()->findChild<QLineEdit*>("deb")->text().isEmpty());
}

TEST_F(FrmVisuTest, FermerClosesTheViewerAndTheRenamer) {
    auto v = open();
    v->window->AfficheRenomeur();
    QTest::mouseClick(v->Command1, Qt::LeftButton);
    EXPECT_FALSE(v->window->isVisible());
    QTRY_VERIFY(v->window->renomeur() == nullptr);
}

} // namespace
