// What the viewer's window tests share: the full-screen viewer with its
// controls found by their names, in a private root folder.
#pragma once

#include "common/twips.h"
#include "pictarn/fakes/fake_picture_loader.h"
#include "pictarn/platform/qt_picture_loader.h"
#include "pictarn/rules/picture_fitting.h"
#include "pictarn/tests/fixture_files.h"
#include "pictarn/tests/window_fixture.h"
#include "pictarn/ui/drive_list.h"
#include "pictarn/ui/file_list.h"
#include "pictarn/ui/folder_list.h"
#include "pictarn/ui/frm_visu.h"
#include "pictarn/ui/picture_box.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <cmath>
#include <memory>

namespace vorlane::pictarn::testing {

// The viewer and its controls, found by their object names.
struct Viewer {
    template <class T> static T* control(const FrmVisu& w, const char* name) {
        T* found = w.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    explicit Viewer(std::unique_ptr<FrmVisu> w)
        : window(std::move(w)), DD(control<DriveList>(*window, "DD")),
          Dos(control<FolderList>(*window, "Dos")), Fi(control<FileList>(*window, "Fi")),
          Picture1(control<PictureBox>(*window, "Picture1")),
          Frame1(control<QGroupBox>(*window, "Frame1")),
          Command1(control<QPushButton>(*window, "Command1")),
          TxtChemin(control<QLineEdit>(*window, "TxtChemin")),
          Label1(control<QLabel>(*window, "Label1")),
          CmdRenomeur(control<QPushButton>(*window, "CmdRenomeur")) {}

    std::unique_ptr<FrmVisu> window;
    DriveList* DD;
    FolderList* Dos;
    FileList* Fi;
    PictureBox* Picture1;
    QGroupBox* Frame1;
    QPushButton* Command1;
    QLineEdit* TxtChemin;
    QLabel* Label1;
    QPushButton* CmdRenomeur;
};

class FrmVisuTest : public RootFolderTest {
protected:
    std::unique_ptr<Viewer> open(PictureLoader& loader,
                                 std::optional<QByteArray> picture = std::nullopt) {
        auto v = std::make_unique<Viewer>(
            std::make_unique<FrmVisu>(files, loader, messages, calls, places, std::move(picture)));
        v->window->showFullScreenOverItsScreen();
        // The platform makes it full-screen, then the picture is drawn.
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        EXPECT_TRUE(QTest::qWaitFor([&] { return v->window->geometry() == screen; }));
        QCoreApplication::processEvents();
        return v;
    }
    std::unique_ptr<Viewer> open(std::optional<QByteArray> picture = std::nullopt) {
        return open(pictures, std::move(picture));
    }
    void clickFile(Viewer& w, const QString& name) {
        const auto found = w.Fi->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        const QRect r = w.Fi->visualItemRect(found.front());
        QTest::mouseClick(w.Fi->viewport(), Qt::LeftButton, {}, r.center());
    }
    // The rectangle the fitting rule gives for a picture in the display area
    // (device pixels are the area's own pixels here: the offscreen screen is
    // not scaled).
    static QRectF expectedRect(const Viewer& w, QSize natural) {
        const auto r = fitPicture(w.Picture1->width(), w.Picture1->height(), natural.width(),
                                  natural.height(), true);
        // Drawn as decoded, on whole pixels.
        return r ? QRectF(std::round(r->x), std::round(r->y), std::lround(r->width),
                          std::lround(r->height))
                 : QRectF();
    }
    // A file whose name is the given bytes, in the root folder.
    void writeRaw(const QByteArray& name, const QByteArray& bytes) {
        ASSERT_TRUE(writeNamed(rawAt(name), bytes)) << rawAt(name).toHex().toStdString();
    }
    QByteArray rawAt(const QByteArray& name) const { return rootDir.path().toUtf8() + "/" + name; }
    QtPictureLoader pictures;
};

} // namespace vorlane::pictarn::testing
