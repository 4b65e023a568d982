// The renamer window in a temporary folder, answered by a recording message box.
#include "common/qt_message_box.h"
#include "common/thread_call_queue.h"
#include "pictarn/tests/renamer_fixture.h"

#include <QAccessible>
#include <QDeadlineTimer>
#include <QMenu>
#include <QMessageBox>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <condition_variable>
#include <mutex>

using namespace vorlane::pictarn;
using namespace vorlane::pictarn::testing;
using Button = vorlane::MessageBox::Button;
using Icon = vorlane::MessageBox::Icon;

namespace {

TEST_F(FrmRenomerTest, StartsWithRenommageInTheRootFolder) {
    write("b.jpg", "b");
    write("A.gif", "a");
    write(".cache", "h");
    write("sub/c.jpg", "c");
    auto w = open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Renomeur"));
    EXPECT_TRUE(w->windowFlags() & Qt::Tool);
    EXPECT_EQ(w->size(), QSize(427, 422));
    EXPECT_EQ(w->minimumSize(), w->maximumSize());
    EXPECT_EQ(w->tag(), QStringLiteral("1"));
    EXPECT_TRUE(w.controls.Option1[1]->isChecked());
    EXPECT_FALSE(w.controls.Option1[0]->isChecked());
    EXPECT_FALSE(w.controls.Check1->isChecked());
    EXPECT_EQ(w.controls.Dir1->path(), root());
    // Every file (no pattern), by name; hidden ones are not offered.
    EXPECT_EQ(w.controls.File1->names(), (QStringList{"A.gif", "b.jpg"}));
    EXPECT_EQ(w.controls.Command2->geometry(), QRect(200, 392, 97, 25));
    EXPECT_EQ(w.controls.File1->selectionMode(), QAbstractItemView::ExtendedSelection);

    QTest::mouseClick(w.controls.Option1[0], Qt::LeftButton);
    EXPECT_EQ(w->tag(), QStringLiteral("0"));
    QTest::mouseClick(w.controls.Option1[1], Qt::LeftButton);
    EXPECT_EQ(w->tag(), QStringLiteral("1"));
}

TEST_F(FrmRenomerTest, CancelChangesNothing) {
    writeTwelve();
    auto w = open();
    select(*w, {"c.jpg"});
    w.controls.deb->setText("x_");
    messages.answerWith({Button::Cancel, Button::Cancel});
    QTest::mouseClick(w.controls.Command1, Qt::LeftButton);
    QTest::mouseClick(w.controls.Command2, Qt::LeftButton);
    ASSERT_EQ(messages.calls.size(), 2u);
    for (const auto& call : messages.calls) {
        EXPECT_EQ(call.text, question);
        EXPECT_EQ(call.title, QStringLiteral("ATTENTION !!"));
        EXPECT_EQ(call.icon, Icon::Question);
        EXPECT_EQ(call.buttons, vorlane::MessageBox::Buttons::OkCancel);
    }
    EXPECT_EQ(filesIn().size(), 12);
    EXPECT_TRUE(filesIn().contains("c.jpg"));
}

TEST_F(FrmRenomerTest, RenommerWithoutSelectionSaysSo) {
    writeTwelve();
    auto w = open();
    w.controls.deb->setText("x_");
    QTest::mouseClick(w.controls.Command1, Qt::LeftButton);
    EXPECT_EQ(texts(), (QStringList{question, "Pas de fichier sélectionné !"}));
    EXPECT_EQ(messages.calls[1].title, QStringLiteral("ATTENTION !"));
    EXPECT_EQ(messages.calls[1].icon, Icon::Information);
    EXPECT_TRUE(filesIn().contains("a.jpg"));
}

TEST_F(FrmRenomerTest, SelfRenameRefusalDependsOnRunAndFunction) {
    struct Case {
        const char* label;
        int option;
        bool all;
        bool drop;
        bool refused;
    };
    const Case cases[] = {
        {"Renommer, Renommage", 1, false, false, true},
        {"Renommer, Renommage, extension dropped", 1, false, true, true},
        {"Tout renommer, Numérotation", 0, true, false, true},
        {"Tout renommer, Renommage", 1, true, false, true},
        {"Renommer, Numérotation", 0, false, false, false},
    };
    for (const Case& c : cases) {
        messages.calls.clear();
        writeTwelve();
        auto w = open();
        QTest::mouseClick(w.controls.Option1[c.option], Qt::LeftButton);
        w.controls.Check1->setChecked(c.drop);
        select(*w, {"e.jpg"});
        QTest::mouseClick(c.all ? w.controls.Command2 : w.controls.Command1, Qt::LeftButton);
        if (c.refused) {
            ASSERT_EQ(messages.calls.size(), 2u) << c.label;
            EXPECT_EQ(messages.calls[1].text,
                      QStringLiteral("Impossible de renommer un fichier en lui-meme !"))
                << c.label;
            EXPECT_EQ(messages.calls[1].title, QStringLiteral("Erreur !"));
            EXPECT_EQ(messages.calls[1].icon, Icon::Stop);
            EXPECT_TRUE(filesIn().contains("e.jpg")) << c.label;
        } else {
            EXPECT_EQ(messages.calls.size(), 1u) << c.label;
            // Position 4 of a list of 12: the fifth number, two digits.
            EXPECT_FALSE(filesIn().contains("e.jpg")) << c.label;
            EXPECT_EQ(read("05.jpg"), "e") << c.label;
            QFile::rename(at("05.jpg"), at("e.jpg"));
        }
    }
}

TEST_F(FrmRenomerTest, RunsRenameAndRefreshTheListWithoutSelection) {
    writeTwelve();
    auto w = open();
    w.controls.deb->setText("vac_");
    w.controls.fin->setText("_2011");
    select(*w, {"a.jpg", "l.jpg"});
    QTest::mouseClick(w.controls.Command1, Qt::LeftButton);
    EXPECT_EQ(messages.calls.size(), 1u);
    EXPECT_EQ(read("vac_a_2011.jpg"), "a");
    EXPECT_EQ(read("vac_l_2011.jpg"), "l");
    EXPECT_TRUE(w.controls.File1->names().contains("vac_a_2011.jpg"));
    EXPECT_FALSE(w.controls.File1->names().contains("a.jpg"));
    EXPECT_TRUE(w.controls.File1->selectedItems().isEmpty());

    QTest::mouseClick(w.controls.Option1[0], Qt::LeftButton);
    w.controls.deb->setText("p");
    w.controls.fin->clear();
    w.controls.Check1->setChecked(true);
    QTest::mouseClick(w.controls.Command2, Qt::LeftButton);
    QStringList expected;
    for (int i = 1; i <= 12; ++i)
        expected.push_back(QStringLiteral("p%1").arg(i, 2, 10, QLatin1Char('0')));
    EXPECT_EQ(filesIn(), expected);
    EXPECT_EQ(w.controls.File1->names(), expected);
    // The list is sorted by name: b..k first, then the two renamed ones.
    EXPECT_EQ(read("p01"), "b");
    EXPECT_EQ(read("p11"), "a");
}

TEST_F(FrmRenomerTest, CollisionKeepsBothFiles) {
    write("a.jpg", "premier");
    write("a_1.jpg", "second");
    auto w = open();
    w.controls.fin->setText("_1");

    // Renommer: goes on, then one message names the file that stayed.
    select(*w, {"a.jpg"});
    QTest::mouseClick(w.controls.Command1, Qt::LeftButton);
    ASSERT_EQ(messages.calls.size(), 2u);
    EXPECT_EQ(messages.calls[1].text,
              QStringLiteral("Ce fichier n'a pas été renommé :\n« a.jpg » → « a_1.jpg » : un "
                             "fichier de ce nom existe déjà"));
    EXPECT_EQ(read("a.jpg"), "premier");
    EXPECT_EQ(read("a_1.jpg"), "second");

    // Tout renommer: skips it silently, renames the others.
    messages.calls.clear();
    QTest::mouseClick(w.controls.Command2, Qt::LeftButton);
    EXPECT_EQ(texts(), QStringList{question});
    EXPECT_EQ(read("a.jpg"), "premier");
    EXPECT_EQ(read("a_1_1.jpg"), "second");
    EXPECT_EQ(filesIn(), (QStringList{"a.jpg", "a_1_1.jpg"}));
}

TEST_F(FrmRenomerTest, AFileTheSystemWillNotRenameIsNamedAndTheRunGoesOn) {
    write("a.jpg", "a");
    write("b.jpg", "b");
    files.refusedNames.insert("a.jpg", RenameResult::AccessDenied);
    auto w = open();
    w.controls.deb->setText("x_");

    // Renommer: one message names the file that stayed, and why.
    select(*w, {"a.jpg"});
    QTest::mouseClick(w.controls.Command1, Qt::LeftButton);
    ASSERT_EQ(messages.calls.size(), 2u);
    EXPECT_EQ(
        messages.calls[1].text,
        QStringLiteral("Ce fichier n'a pas été renommé :\n« a.jpg » → « x_a.jpg » : accès refusé"));
    EXPECT_EQ(messages.calls[1].icon, Icon::Stop);

    // Tout renommer: the refusal is passed over in silence; the others move.
    messages.calls.clear();
    QTest::mouseClick(w.controls.Command2, Qt::LeftButton);
    EXPECT_EQ(texts(), QStringList{question});
    EXPECT_EQ(filesIn(), (QStringList{"a.jpg", "x_b.jpg"}));
    EXPECT_EQ(read("x_b.jpg"), "b");
    EXPECT_EQ(files.renames.size(), 3u);
}

TEST_F(FrmRenomerTest, TextsWithASlashAreRefusedBeforeAnyFileMoves) {
    write("dossier/a.jpg", "a");
    auto w = open();
    ASSERT_TRUE(moveTo(w.controls.Dir1, at("dossier")));
    w.controls.deb->setText("../");
    QTest::mouseClick(w.controls.Command2, Qt::LeftButton);
    ASSERT_EQ(messages.calls.size(), 2u);
    EXPECT_EQ(messages.calls[1].icon, Icon::Stop);
    EXPECT_TRUE(messages.calls[1].text.contains("« / »"));
    EXPECT_EQ(filesIn("dossier"), QStringList{"a.jpg"});
    EXPECT_TRUE(filesIn().isEmpty());
}

TEST_F(FrmRenomerTest, UnknownFunctionCodeStopsBeforeTheFirstFile) {
    writeTwelve();
    auto w = open();
    w->setTag(QStringLiteral("5"));
    w.controls.deb->setText("x");
    QTest::mouseClick(w.controls.Command2, Qt::LeftButton);
    EXPECT_EQ(texts(), (QStringList{question, "Code fonction 5 inconnu !"}));
    EXPECT_EQ(messages.calls[1].title, QStringLiteral("ERREUR !"));
    EXPECT_TRUE(filesIn().contains("a.jpg"));
}

TEST_F(FrmRenomerTest, EmptyFolderRenamesNothing) {
    auto w = open();
    w.controls.deb->setText("x");
    QTest::mouseClick(w.controls.Command2, Qt::LeftButton);
    EXPECT_EQ(texts(), QStringList{question});
    write("nouveau.jpg", "n");
    // The run refreshed the list; so does "Rafraichir".
    QTest::mouseClick(w.controls.Command4, Qt::LeftButton);
    EXPECT_EQ(w.controls.File1->names(), QStringList{"nouveau.jpg"});
}

TEST_F(FrmRenomerTest, ThousandsOfFilesInOneRun) {
    for (int i = 0; i < 1500; ++i)
        write(QStringLiteral("img%1.jpg").arg(i, 4, 10, QLatin1Char('0')), QByteArray::number(i));
    auto w = open();
    ASSERT_EQ(w.controls.File1->count(), 1500);
    QTest::mouseClick(w.controls.Option1[0], Qt::LeftButton);
    w.controls.deb->setText("n");
    QTest::mouseClick(w.controls.Command2, Qt::LeftButton);
    const QStringList after = filesIn();
    ASSERT_EQ(after.size(), 1500);
    EXPECT_EQ(after.front(), QStringLiteral("n0001.jpg"));
    EXPECT_EQ(after.back(), QStringLiteral("n1500.jpg"));
    EXPECT_EQ(read("n0300.jpg"), "299");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(FrmRenomerTest, UnreadableDriveLeavesTheFolderList) {
    write("sub/a.jpg", "a");
    auto w = open();
    ASSERT_TRUE(moveTo(w.controls.Dir1, at("sub")));
    w.controls.Drive1->setCurrentIndex(w.controls.Drive1->findText("x:"));
    EXPECT_EQ(w.controls.Dir1->path(), at("sub"));
    EXPECT_EQ(w.controls.File1->names(), QStringList{"a.jpg"});
    EXPECT_TRUE(messages.calls.empty());
}

TEST_F(FrmRenomerTest, QuitterClosesTheWindow) {
    auto w = open();
    QTest::mouseClick(w.controls.Command3, Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
}

TEST_F(FrmRenomerTest, APrefixThatWouldHideTheFilesIsRefusedBeforeAnyFileMoves) {
    writeTwelve();
    for (bool all : {false, true}) {
        messages.calls.clear();
        auto w = open();
        select(*w, {"a.jpg"});
        w.controls.deb->setText(".");
        QTest::mouseClick(all ? w.controls.Command2 : w.controls.Command1, Qt::LeftButton);
        ASSERT_EQ(messages.calls.size(), 2u);
        EXPECT_EQ(messages.calls[1].title, QStringLiteral("Erreur !"));
        EXPECT_EQ(messages.calls[1].icon, Icon::Stop);
        EXPECT_TRUE(messages.calls[1].text.contains(QStringLiteral("« . »")));
        EXPECT_EQ(filesIn().size(), 12);
        EXPECT_TRUE(filesIn().contains("a.jpg"));
    }
}

TEST_F(FrmRenomerTest, TheConfirmationShowsEveryNewNameOfTheRun) {
    writeTwelve();
    const OddName odd = oddNames()[0];
    writeBytes(odd.bytes + ".jpg", "z");
    auto w = open();
    QTest::mouseClick(w.controls.Option1[0], Qt::LeftButton);
    select(*w, {"b.jpg", "e.jpg", odd.shown + ".jpg"});
    messages.answerWith({Button::Cancel});
    QTest::mouseClick(w.controls.Command1, Qt::LeftButton);
    ASSERT_EQ(messages.calls.size(), 1u);
    EXPECT_EQ(messages.calls[0].text, question);
    EXPECT_EQ(messages.calls[0].title, QStringLiteral("ATTENTION !!"));
    EXPECT_EQ(messages.calls[0].buttons, vorlane::MessageBox::Buttons::OkCancel);
    EXPECT_EQ(messages.calls[0].details,
              QStringLiteral("b.jpg → 02.jpg\ne.jpg → 05.jpg\n") + odd.shown + ".jpg → 13.jpg");

    // What the box showed is what the run does.
    QTest::mouseClick(w.controls.Command1, Qt::LeftButton);
    EXPECT_EQ(bytesIn(),
              (QByteArrayList{"02.jpg", "05.jpg", "13.jpg", "a.jpg", "c.jpg", "d.jpg", "f.jpg",
                              "g.jpg", "h.jpg", "i.jpg", "j.jpg", "k.jpg", "l.jpg"}));
    EXPECT_EQ(readBytes("13.jpg"), "z");

    // A refused run has nothing to show.
    messages.calls.clear();
    w.controls.File1->clearSelection();
    QTest::mouseClick(w.controls.Command1, Qt::LeftButton);
    ASSERT_EQ(messages.calls.size(), 2u);
    EXPECT_TRUE(messages.calls[0].details.isEmpty());
}

TEST_F(FrmRenomerTest, ThePreviewShowsWhatTheRunWillSkipAndWhy) {
    write("IMG_0001.jpg", "1");
    write("IMG_0002.jpg", "2");
    write("x_IMG_0001.jpg", "old");
    auto w = open();
    w.controls.deb->setText("x_");
    // Renamed in list order: x_IMG_0001.jpg is still there when IMG_0001.jpg
    // comes. A folder made since the list was read takes a name too.
    write("x_IMG_0002.jpg/inside", "folder");
    QTest::mouseClick(w.controls.Command2, Qt::LeftButton);
    ASSERT_FALSE(messages.calls.empty());
    EXPECT_EQ(messages.calls[0].details,
              QStringLiteral("IMG_0001.jpg → x_IMG_0001.jpg : ignoré, un fichier de ce nom "
                             "existe déjà\n"
                             "IMG_0002.jpg → x_IMG_0002.jpg : ignoré, un fichier de ce nom "
                             "existe déjà\n"
                             "x_IMG_0001.jpg → x_x_IMG_0001.jpg"));
    // The run did what the preview said.
    EXPECT_EQ(read("IMG_0001.jpg"), "1");
    EXPECT_EQ(read("IMG_0002.jpg"), "2");
    EXPECT_EQ(read("x_x_IMG_0001.jpg"), "old");
    EXPECT_EQ(read("x_IMG_0002.jpg/inside"), "folder");
}

TEST_F(FrmRenomerTest, UndoIsOfferedOnlyWhenItWouldTakeSomethingBack) {
    write("a.jpg", "a");
    write("x_a.jpg", "taken");
    write("sub/b.jpg", "b");
    auto w = open();
    w.controls.deb->setText("x_");
    select(*w, {"a.jpg"});
    // Every name taken: nothing renamed, nothing to undo.
    QTest::mouseClick(w.controls.Command1, Qt::LeftButton);
    EXPECT_EQ(read("a.jpg"), "a");
    EXPECT_FALSE(w.controls.undo->isEnabled());
    // A run that renamed: offered in its folder only.
    ASSERT_TRUE(QFile::remove(at("x_a.jpg")));
    QTest::mouseClick(w.controls.Command4, Qt::LeftButton);
    select(*w, {"a.jpg"});
    QTest::mouseClick(w.controls.Command1, Qt::LeftButton);
    ASSERT_EQ(read("x_a.jpg"), "a");
    EXPECT_TRUE(w.controls.undo->isEnabled());
    ASSERT_TRUE(moveTo(w.controls.Dir1, at("sub")));
    EXPECT_FALSE(w.controls.undo->isEnabled());
    ASSERT_TRUE(moveTo(w.controls.Dir1, rootDir.path()));
    EXPECT_TRUE(w.controls.undo->isEnabled());
}

TEST_F(FrmRenomerTest, UndoLeavesAFileTheRunNeverRenamed) {
    write("a.jpg", "a");
    write("b.jpg", "b");
    auto w = open();
    w.controls.deb->setText("X_");
    QTest::mouseClick(w.controls.Command2, Qt::LeftButton);
    ASSERT_EQ(read("X_a.jpg"), "a");
    // Another program moves X_a.jpg away and makes a new X_a.jpg.
    ASSERT_TRUE(QFile::rename(at("X_a.jpg"), at("ailleurs.txt")));
    write("X_a.jpg", "newcomer");
    messages.calls.clear();
    w.controls.undo->trigger();
    EXPECT_EQ(read("X_a.jpg"), "newcomer");
    EXPECT_EQ(read("ailleurs.txt"), "a");
    EXPECT_EQ(read("b.jpg"), "b");
    EXPECT_EQ(read("a.jpg"), "<missing>");
    EXPECT_EQ(texts(), QStringList{QStringLiteral(
                           "Ce fichier n'a pas été renommé :\n"
                           "« X_a.jpg » → « a.jpg » : un autre fichier porte ce nom depuis le "
                           "renommage")});
}

TEST_F(FrmRenomerTest, UndoAfterNumerotationPutsEveryNameBackByteForByte) {
    writeTwelve();
    const std::vector<OddName> odd = oddNames();
    writeBytes(odd[0].bytes + ".bmp", "first");
    writeBytes(odd[1].bytes + ".jpg", "second");
    const QByteArrayList before = bytesIn();
    auto w = open();
    EXPECT_FALSE(w.controls.undo->isEnabled());
    QTest::mouseClick(w.controls.Option1[0], Qt::LeftButton);
    w.controls.deb->setText("n");
    QTest::mouseClick(w.controls.Command2, Qt::LeftButton);
    ASSERT_EQ(bytesIn().size(), 14);
    for (const QByteArray& name : bytesIn())
        EXPECT_TRUE(name.startsWith('n')) << name.toStdString();
    EXPECT_TRUE(w.controls.undo->isEnabled());

    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.owned.get()));
    w.controls.File1->setFocus();
    QTest::keyClick(w.controls.File1, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(bytesIn(), before);
    EXPECT_EQ(readBytes(odd[0].bytes + ".bmp"), "first");
    EXPECT_EQ(readBytes(odd[1].bytes + ".jpg"), "second");
    EXPECT_EQ(readBytes("c.jpg"), "c");
    EXPECT_EQ(w.controls.File1->nameBytes().size(), 14);
    EXPECT_TRUE(w.controls.File1->nameBytes().contains(odd[0].bytes + ".bmp"));
    EXPECT_EQ(texts(), QStringList{question});

    // A second Ctrl+Z does nothing.
    EXPECT_FALSE(w.controls.undo->isEnabled());
    QTest::keyClick(w.controls.File1, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(bytesIn(), before);
    EXPECT_EQ(texts(), QStringList{question});
}

TEST_F(FrmRenomerTest, UndoSkipsWhatIsGoneOrRetakenAndSaysWhich) {
    writeTwelve();
    auto w = open();
    w.controls.fin->setText("_v");
    QTest::mouseClick(w.controls.Command2, Qt::LeftButton);
    ASSERT_TRUE(bytesIn().contains("c_v.jpg"));
    // One renamed file removed, one old name taken by a new file.
    ASSERT_TRUE(QFile::remove(at("c_v.jpg")));
    write("e.jpg", "nouveau");

    // The context menu's entry does what Ctrl+Z does.
    ASSERT_TRUE(w->actions().contains(w.controls.undo));
    EXPECT_EQ(w.controls.undo->text(), QStringLiteral("Annuler le dernier renommage"));
    EXPECT_EQ(w->contextMenuPolicy(), Qt::ActionsContextMenu);
    messages.calls.clear();
    w.controls.undo->trigger();

    ASSERT_EQ(messages.calls.size(), 1u);
    EXPECT_EQ(messages.calls[0].title, QStringLiteral("Erreur !"));
    EXPECT_EQ(messages.calls[0].icon, Icon::Stop);
    // Undone last first: e before c.
    EXPECT_EQ(messages.calls[0].text,
              QStringLiteral("Ces fichiers n'ont pas été renommés :\n"
                             "« e_v.jpg » → « e.jpg » : un fichier de ce nom existe déjà\n"
                             "« c_v.jpg » → « c.jpg » : le fichier n'existe plus"));
    EXPECT_EQ(read("e.jpg"), "nouveau");
    EXPECT_EQ(read("e_v.jpg"), "e");
    EXPECT_EQ(read("a.jpg"), "a");
    EXPECT_EQ(read("l.jpg"), "l");
    EXPECT_EQ(filesIn().size(), 12);
}

TEST_F(FrmRenomerTest, ARightClickOnTheFileListOffersTheUndo) {
    write("a.jpg", "a");
    auto w = open();
    w.controls.deb->setText("x");
    QTest::mouseClick(w.controls.Command2, Qt::LeftButton);
    QStringList offered;
    // Polls until the menu is open (it runs its own event loop); stops with the test.
    QTimer look;
    look.setInterval(10);
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        look.stop();
        for (const QAction* action : menu->actions())
            offered.push_back(action->text() + (action->isEnabled() ? "" : " (off)"));
        menu->close();
    });
    look.start();
    QWidget* viewport = w.controls.File1->viewport();
    QContextMenuEvent event(QContextMenuEvent::Mouse, viewport->rect().center(),
                            viewport->mapToGlobal(viewport->rect().center()));
    QApplication::sendEvent(viewport, &event);
    EXPECT_EQ(offered, QStringList{"Annuler le dernier renommage"});
}

TEST_F(FrmRenomerTest, UndoInAnotherFolderDoesNothing) {
    write("a.jpg", "a");
    write("sub/b.jpg", "b");
    auto w = open();
    w.controls.deb->setText("x");
    QTest::mouseClick(w.controls.Command2, Qt::LeftButton);
    ASSERT_EQ(read("xa.jpg"), "a");
    ASSERT_TRUE(moveTo(w.controls.Dir1, at("sub")));
    w.controls.undo->trigger();
    EXPECT_EQ(read("xa.jpg"), "a");
    EXPECT_EQ(filesIn("sub"), QStringList{"b.jpg"});
    // Back in the folder of the run, it can still be taken back.
    ASSERT_TRUE(moveTo(w.controls.Dir1, rootDir.path()));
    w.controls.undo->trigger();
    EXPECT_EQ(read("a.jpg"), "a");
}

TEST_F(FrmRenomerTest, EscapeClosesTheWindowAsQuitterDoes) {
    auto w = open();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.owned.get()));
    w.controls.deb->setFocus();
    QTest::keyClick(w.controls.deb, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
}

TEST_F(FrmRenomerTest, TextsAndListsHaveNamesAScreenReaderSays) {
    write("sub/a.jpg", "a");
    auto w = open();
    EXPECT_EQ(w.controls.Label1->buddy(), w.controls.deb);
    EXPECT_EQ(w.controls.Label2->buddy(), w.controls.fin);
    const std::pair<QWidget*, QString> names[] = {
        {w.controls.deb, QStringLiteral("Ajouter au debut :")},
        {w.controls.fin, QStringLiteral("Ajouter à la fin :")},
        {w.controls.Drive1, QStringLiteral("Lecteur")},
        {w.controls.Dir1, QStringLiteral("Dossiers")},
        {w.controls.File1, QStringLiteral("Fichiers")},
    };
    for (const auto& [control, name] : names) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(control);
        ASSERT_NE(a, nullptr) << control->objectName().toStdString();
        EXPECT_EQ(a->text(QAccessible::Name), name) << control->objectName().toStdString();
    }
    // Folder entries show their depth as blanks; a screen reader says the bare name.
    const auto sub = w.controls.Dir1->findItems(QStringLiteral("sub"), Qt::MatchEndsWith);
    ASSERT_EQ(sub.size(), 1);
    EXPECT_TRUE(sub[0]->text().startsWith(QLatin1Char(' ')));
    EXPECT_EQ(sub[0]->data(Qt::AccessibleTextRole).toString(), QStringLiteral("sub"));
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(w.controls.Dir1);
    bool spoken = false;
    for (int i = 0; i < list->childCount(); ++i)
        spoken = spoken || list->child(i)->text(QAccessible::Name) == QStringLiteral("sub");
    EXPECT_TRUE(spoken);
}

TEST_F(FrmRenomerTest, AfterTheConfirmationTheRenamerKeepsTheFocus) {
    // Boxes of the real kind, as the program shows them, with a viewer
    // window behind the renamer.
    writeTwelve();
    QWidget viewer;
    viewer.setWindowTitle(QStringLiteral("PICTARN"));
    auto* fermer = new QPushButton(QStringLiteral("Fermer"), &viewer);
    viewer.show();
    vorlane::QtMessageBox viewerMessages(&viewer);
    auto* window = new FrmRenomer(files, viewerMessages, calls, places, &viewer);
    Renamer w(*window);
    window->show();
    fermer->setFocus();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    select(w, {"c.jpg"});
    w.deb->setText("x_");
    // "Renommer" pressed from the keyboard.
    w.Command1->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), w.Command1);

    QWidget* boxParent = nullptr;
    bool answered = false;
    // Polls until the box is open (modal), then answers OK as a user would.
    QTimer answer;
    answer.setInterval(10);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        answer.stop();
        boxParent = box->parentWidget();
        QTest::keyClick(box, Qt::Key_Return);
        answered = true;
    });
    answer.start();
    QTest::keyClick(w.Command1, Qt::Key_Space);
    ASSERT_TRUE(answered);
    EXPECT_EQ(boxParent, window);
    EXPECT_EQ(read("x_c.jpg"), "c");
    // Activation comes back through the event loop: wait for it, generously.
    QDeadlineTimer deadline(std::chrono::seconds(10));
    while (QApplication::activeWindow() != window && !deadline.hasExpired())
        QTest::qWait(20);
    EXPECT_EQ(QApplication::activeWindow(), window);
    EXPECT_EQ(QApplication::focusWidget(), w.Command1);
    EXPECT_NE(QApplication::focusWidget(), fermer);
    delete window;
}

} // namespace

namespace {

TEST_F(FrmRenomerTest, FolderIconsComeWithTheProgram) {
    write("sub/a.jpg", "a");
    // No icon theme to ask: the icons are the program's own all the same.
    const QStringList themes = QIcon::themeSearchPaths();
    QIcon::setThemeSearchPaths({});
    auto w = open();
    QIcon::setThemeSearchPaths(themes);
    ASSERT_GE(w.controls.Dir1->count(), 2);
    const auto imageOf = [](const QIcon& icon) { return icon.pixmap(16, 16).toImage(); };
    const QImage open = QImage(QStringLiteral(":/pictarn/folder-open.xpm"));
    const QImage closed = QImage(QStringLiteral(":/pictarn/folder-closed.xpm"));
    ASSERT_FALSE(open.isNull());
    ASSERT_FALSE(closed.isNull());
    EXPECT_EQ(imageOf(w.controls.Dir1->item(0)->icon()),
              open.convertToFormat(imageOf(w.controls.Dir1->item(0)->icon()).format()));
    const QListWidgetItem* last = w.controls.Dir1->item(w.controls.Dir1->count() - 1);
    EXPECT_EQ(imageOf(last->icon()), closed.convertToFormat(imageOf(last->icon()).format()));
}

} // namespace

namespace {

TEST_F(FrmRenomerTest, TheWindowAnswersWhileAFolderIsRead) {
    write("slow/a.jpg", "a");
    std::mutex mutex;
    std::condition_variable changed;
    bool holding = false, released = false;
    vorlane::ThreadCallQueue queue;
    FrmRenomer window(files, messages, queue, places);
    window.show();
    auto* list = window.findChild<FileList*>("File1");
    // The first lists are read and shown (the file list's read follows the
    // folder list's).
    QTRY_VERIFY(window.findChild<FolderList*>("Dir1")->count() > 0);
    for (int round = 0; round < 2; ++round) {
        queue.waitIdle();
        QCoreApplication::processEvents();
    }

    // The next read waits on the queue's thread until the test lets it go.
    files.beforeListing = [&] {
        std::unique_lock lock(mutex);
        holding = true;
        changed.notify_all();
        changed.wait(lock, [&] { return released; });
    };
    window.findChild<FolderList*>("Dir1")->setPath(at("slow"));
    {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(10), [&] { return holding; }));
    }
    // Meanwhile the window's own events run, and its controls answer.
    bool ticked = false;
    QTimer::singleShot(0, &window, [&] { ticked = true; });
    QTRY_VERIFY(ticked);
    auto* deb = window.findChild<QLineEdit*>("deb");
    QTest::keyClicks(deb, "x_");
    EXPECT_EQ(deb->text(), QStringLiteral("x_"));
    {
        const std::lock_guard lock(mutex);
        released = true; // this read and the ones after it go on
    }
    changed.notify_all();
    QTRY_COMPARE(list->names(), QStringList{"a.jpg"});
    queue.waitIdle();
}

} // namespace
