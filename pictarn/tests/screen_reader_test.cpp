// The viewer and the renamer as a screen reader hears them: the windows run on
// X with an accessibility bus beside a private session bus, and the
// accessibility tree and the events they send are read.
#include "common/fakes/manual_call_queue.h"
#include "common/qt_message_box.h"
#include "pictarn/fakes/fake_picture_loader.h"
#include "pictarn/rules/path_rules.h"
#include "pictarn/tests/window_fixture.h"
#include "pictarn/ui/drive_list.h"
#include "pictarn/ui/file_list.h"
#include "pictarn/ui/folder_list.h"
#include "pictarn/ui/frm_renomer.h"
#include "pictarn/ui/frm_visu.h"
#include "testing/accessibility_bus.h"
#include "testing/session_bus.h"
#include "testing/x_display.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace vorlane::pictarn {
namespace {

std::string notReady;
std::vector<std::pair<QObject*, QAccessible::Event>> recorded;

void record(QAccessibleEvent* event) {
    recorded.emplace_back(event->object(), event->type());
}

class ScreenReaderTest : public testing::RootFolderTest {
protected:
    void SetUp() override {
        if (!notReady.empty())
            GTEST_SKIP() << notReady;
        RootFolderTest::SetUp();
        ASSERT_TRUE(QTest::qWaitFor([] { return QAccessible::isActive(); }, 15000))
            << "the program did not reach the accessibility bus";
        recorded.clear();
        QAccessible::installUpdateHandler(&record);
    }
    void TearDown() override {
        QAccessible::installUpdateHandler(nullptr);
        RootFolderTest::TearDown();
    }
    bool sent(QObject* object, QAccessible::Event type) const {
        return std::any_of(recorded.begin(), recorded.end(),
                           [&](const auto& e) { return e.first == object && e.second == type; });
    }
    static QAccessibleInterface* of(QObject* object) {
        return QAccessible::queryAccessibleInterface(object);
    }
};

TEST_F(ScreenReaderTest, WindowsListsAndChoicesSayWhatTheyAre) {
    write("sub/deeper/a.jpg", "x");
    fakes::FakePictureLoader pictures;
    FrmVisu viewer(files, pictures, messages, calls, places);
    viewer.show();
    FrmRenomer renamer(files, messages, calls, places);
    renamer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&renamer));

    // Each top-level window reports the role of a window.
    EXPECT_EQ(of(&viewer)->role(), QAccessible::Window);
    EXPECT_EQ(of(&renamer)->role(), QAccessible::Window);

    // The folder list tells each folder's depth.
    auto* folders = renamer.findChild<FolderList*>(QStringLiteral("Dir1"));
    ASSERT_TRUE(testing::moveTo(folders, at("sub")));
    QAccessibleInterface* list = of(folders);
    QStringList heard;
    for (int i = 0; i < list->childCount(); ++i)
        heard << list->child(i)->text(QAccessible::Name) + " / " +
                     list->child(i)->text(QAccessible::Description);
    EXPECT_TRUE(heard.contains(
        QStringLiteral("sub / niveau %1").arg(folderChain(QFile::encodeName(at("sub"))).size())))
        << heard.join(", ").toStdString();
    EXPECT_TRUE(heard.contains(QStringLiteral("deeper / niveau %1")
                                   .arg(folderChain(QFile::encodeName(at("sub"))).size() + 1)))
        << heard.join(", ").toStdString();

    // The drive list's drop-down has a name of its own.
    auto* drives = renamer.findChild<DriveList*>(QStringLiteral("Drive1"));
    EXPECT_EQ(of(drives->view())->text(QAccessible::Name), QStringLiteral("Liste des lecteurs"));

    // "Fonction :" labels its option buttons.
    auto* label = renamer.findChild<QLabel*>(QStringLiteral("Label4"));
    for (const char* name : {"Option1_0", "Option1_1"}) {
        auto* option = renamer.findChild<QRadioButton*>(QLatin1String(name));
        EXPECT_EQ(of(option)->text(QAccessible::Description), QStringLiteral("Fonction")) << name;
    }
    const auto labelled = of(label)->relations(QAccessible::Labelled);
    ASSERT_FALSE(labelled.empty());
    EXPECT_EQ(labelled.front().first->object(),
              renamer.findChild<QRadioButton*>(QStringLiteral("Option1_0")));
}

TEST_F(ScreenReaderTest, SelectionCountsAndTheUndoAreHeard) {
    for (char c = 'a'; c <= 'l'; ++c)
        write(QStringLiteral("%1.jpg").arg(QLatin1Char(c)), QByteArray(1, c));
    FrmRenomer renamer(files, messages, calls, places);
    renamer.show();
    renamer.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&renamer));
    auto* list = renamer.findChild<FileList*>(QStringLiteral("File1"));
    list->setFocus();
    recorded.clear();
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(of(list)->text(QAccessible::Description),
              QStringLiteral("12 fichiers sélectionnés sur 12"));
    EXPECT_TRUE(sent(list, QAccessible::DescriptionChanged));

    renamer.findChild<QLineEdit*>(QStringLiteral("deb"))->setText(QStringLiteral("x_"));
    QTest::mouseClick(renamer.findChild<QPushButton*>(QStringLiteral("Command2")), Qt::LeftButton);
    ASSERT_EQ(read("x_a.jpg"), "a");
    list->setFocus();
    recorded.clear();
    QTest::keyClick(list, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(read("a.jpg"), "a");
    EXPECT_EQ(of(list)->text(QAccessible::Description),
              QStringLiteral("Renommage annulé : 12 sur 12 fichiers ont retrouvé leur nom"));
    EXPECT_TRUE(sent(list, QAccessible::DescriptionChanged));
}

TEST_F(ScreenReaderTest, TheConfirmationsDetailsAreReachableAndNamed) {
    QWidget owner;
    owner.show();
    vorlane::QtMessageBox boxes(&owner);
    bool checked = false;
    QTimer look;
    look.setInterval(10);
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        look.stop();
        const auto areas = box->findChildren<QTextEdit*>();
        EXPECT_EQ(areas.size(), 1);
        for (QTextEdit* area : areas) {
            EXPECT_NE(area->focusPolicy() & Qt::TabFocus, 0) << "out of the Tab order";
            EXPECT_EQ(of(area)->text(QAccessible::Name), QStringLiteral("Détails"));
        }
        checked = true;
        box->reject();
    });
    look.start();
    boxes.show(QStringLiteral("Voulez vous vraiment renommer les fichiers ?"),
               QStringLiteral("ATTENTION !!"), vorlane::MessageBox::Icon::Question,
               vorlane::MessageBox::Buttons::OkCancel, QStringLiteral("a.jpg → b.jpg"));
    EXPECT_TRUE(checked);
}

} // namespace
} // namespace vorlane::pictarn

int main(int argc, char** argv) {
    using namespace vorlane::testing;
    ::testing::InitGoogleTest(&argc, argv);
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    leaveSessionBuses();

    std::unique_ptr<XvfbServer> x;
    std::unique_ptr<SessionBus> session;
    std::unique_ptr<AccessibilityBus> accessibility;
    auto& notReady = vorlane::pictarn::notReady;
    if (GTEST_FLAG_GET(list_tests)) {
        notReady = "only listing";
    } else if (!findOnPath("Xvfb") || !SessionBus::installed()) {
        notReady = "the screen-reader tests need Xvfb and dbus-daemon";
    } else {
        try {
            x = std::make_unique<XvfbServer>();
            session = std::make_unique<SessionBus>();
            accessibility = std::make_unique<AccessibilityBus>(*session);
        } catch (const std::exception& e) {
            notReady = std::string("no screen reader's desktop: ") + e.what();
        }
    }
    if (notReady.empty()) {
        qputenv("DISPLAY", QByteArray::fromStdString(x->display()));
        qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArray::fromStdString(session->address()));
        qputenv("QT_QPA_PLATFORM", "xcb");
    } else {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    int status = 0;
    {
        QApplication app(argc, argv);
        status = RUN_ALL_TESTS();
    }
    leaveSessionBuses();
    return status;
}
