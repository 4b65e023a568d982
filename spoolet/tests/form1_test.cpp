// Form1 with fake seams: start-up, selection, refresh, tray activations, close, about window.
#include "common/fakes/manual_call_queue.h"
#include "common/program_icon.h"
#include "spoolet/fakes/fake_profile_store.h"
#include "spoolet/fakes/fake_spooler.h"
#include "spoolet/fakes/fake_tray_icon.h"
#include "spoolet/fakes/fake_url_opener.h"
#include "spoolet/rules/status_texts.h"
#include "spoolet/tests/controls.h"
#include "spoolet/ui/form1.h"
#include "spoolet/ui/form2.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace vorlane::spoolet {
namespace {

using Activation = TrayIcon::Activation;

class Form1Test : public ::testing::Test {
protected:
    Form1Test() {
        profile.addPrinter(QStringLiteral("A"), QStringLiteral("drvA,portA,15,45"));
        profile.addPrinter(QStringLiteral("B"), QStringLiteral("driver,port,15,45"));
        profile.addPrinter(QStringLiteral("C"), QStringLiteral("drvC,portC"));
        profile.addPrinter(QStringLiteral("D"), QStringLiteral("nocomma"));
        profile.keys[QStringLiteral("PrinterPorts")].append(QStringLiteral("E")); // no value
    }

    std::unique_ptr<Form1> make() {
        return std::make_unique<Form1>(profile, spooler, tray, opener, calls);
    }

    void clickEntry(Form1& form, const QString& name) {
        const auto items = ui(form).List1->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        const QRect rect = ui(form).List1->visualItemRect(items.front());
        QTest::mouseClick(ui(form).List1->viewport(), Qt::LeftButton, {}, rect.center());
    }

    fakes::FakeProfileStore profile;
    fakes::FakeSpooler spooler;
    fakes::FakeTrayIcon tray;
    fakes::FakeUrlOpener opener;
    vorlane::fakes::ManualCallQueue calls;
};

TEST_F(Form1Test, StartsHiddenBehindItsIconWithTheListAndEmptyTexts) {
    const auto form = make();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(tray.adds, 1);
    EXPECT_TRUE(tray.shown);
    EXPECT_EQ(tray.tip, QStringLiteral("Spoolet"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Spoolet."));
    EXPECT_EQ(form->size(), QSize(609, 287));

    ASSERT_EQ(ui(*form).List1->count(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(ui(*form).List1->item(i)->text(), QString(QChar(u'A' + i)));
    EXPECT_EQ(ui(*form).List1->currentRow(), -1);
    EXPECT_EQ(ui(*form).List1->toolTip(), QStringLiteral("Choisir une imprimante"));

    EXPECT_EQ(ui(*form).Text1->text(), QString());
    EXPECT_EQ(ui(*form).Text2->toPlainText(), QString());
    EXPECT_EQ(ui(*form).Text3->toPlainText(), QString());
    EXPECT_FALSE(ui(*form).Timer1->isActive());
    EXPECT_EQ(ui(*form).Timer1->interval(), 500);
    EXPECT_EQ(spooler.defaultCalls, 0) << "no check before a selection";

    // The loader appends and returns the entry count.
    QListWidget other;
    other.addItem(QStringLiteral("kept"));
    EXPECT_EQ(form->ProfileLoadWinIniList(&other, profile.keyNames(QStringLiteral("PrinterPorts"))),
              6);
    EXPECT_EQ(form->ProfileLoadWinIniList(&other, {}), 6);
}

TEST_F(Form1Test, ASelectionWritesTheDefaultNotifiesStartsTheTimerAndHides) {
    const auto form = make();
    form->show();
    clickEntry(*form, QStringLiteral("B"));
    ASSERT_EQ(profile.writes.size(), 1u);
    EXPECT_EQ(profile.writes[0].section, QStringLiteral("windows"));
    EXPECT_EQ(profile.writes[0].key, QStringLiteral("Device"));
    EXPECT_EQ(profile.writes[0].value, QStringLiteral("B,driver,port"));
    EXPECT_EQ(profile.notices, std::vector<QString>{QStringLiteral("windows")});
    EXPECT_TRUE(ui(*form).Timer1->isActive());
    EXPECT_FALSE(form->isVisible());

    // The same choice again writes and notifies anew.
    form->show();
    clickEntry(*form, QStringLiteral("B"));
    EXPECT_EQ(profile.writes.size(), 2u);
    EXPECT_EQ(profile.notices.size(), 2u);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(Form1Test, AnUnusableValueChangesNothingButHides) {
    const auto form = make();
    for (const char* name : {"C", "D", "E"}) {
        form->show();
        clickEntry(*form, QString::fromLatin1(name));
        EXPECT_FALSE(form->isVisible()) << name;
    }
    EXPECT_TRUE(profile.writes.empty());
    EXPECT_TRUE(profile.notices.empty());
    EXPECT_FALSE(ui(*form).Timer1->isActive());
}

TEST_F(Form1Test, ATickThatReadsRewritesTheThreeBoxes) {
    const auto form = make();
    PrinterRecord alpha;
    alpha.name = QStringLiteral("Alpha");
    alpha.port = QStringLiteral("file:///dev/null");
    spooler.printerAnswer.emplace<PrinterRecord>(alpha);
    spooler.jobsAnswer = std::vector<JobRecord>{{5, 1, 0x8, std::nullopt}};

    form->Timer1_Timer();
    EXPECT_EQ(ui(*form).Text1->text(), QStringLiteral("Etat de l'imprimante"));
    EXPECT_EQ(ui(*form).Text2->toPlainText(),
              QStringLiteral("Etat de l'imprimante = prêt\nNom de l imprimante = Alpha\nNom du "
                             "driver d imprimante =  \nip ou nom de l imrimante = "
                             "file:///dev/null\n"));
    EXPECT_EQ(ui(*form).Text3->toPlainText(),
              QStringLiteral("Job ID = 5\nTotal Pages = 1\nSpooler  \n"));

    spooler.jobsAnswer = std::vector<JobRecord>{};
    spooler.events.push_back(PrinterEvents::Arrived);
    form->Timer1_Timer();
    EXPECT_EQ(ui(*form).Text3->toPlainText(), QStringLiteral("Pas de travail(s) impression!"));

    spooler.current = {QStringLiteral("Alpha"), 1283};
    form->Timer1_Timer();
    EXPECT_EQ(ui(*form).Text1->text(), QStringLiteral("Cannot open printer Alpha, Error: 1283"));
    EXPECT_EQ(ui(*form).Text2->toPlainText(), QString());
    EXPECT_EQ(ui(*form).Text3->toPlainText(), QString());
}

TEST_F(Form1Test, CredentialsInTheDeviceUriNeverReachTheWindow) {
    const auto form = make();
    const QString longUser(300, u'u');
    const struct {
        QString uri, shown;
    } cases[] = {
        {QStringLiteral("ipp://user:secret@host/ipp/print"),
         QStringLiteral("ipp://host/ipp/print")},
        {QStringLiteral("ipps://secret@host:631/printers/Q?x=1"),
         QStringLiteral("ipps://host:631/printers/Q?x=1")},
        // Longer than the field's 256 characters: no part of it survives the cut.
        {QStringLiteral("smb://") + longUser + QStringLiteral(":secret@server/share"),
         QStringLiteral("smb://server/share")},
    };
    for (const auto& c : cases) {
        PrinterRecord record;
        record.name = QStringLiteral("Alpha");
        record.port = c.uri;
        spooler.printerAnswer = record;
        spooler.events.push_back(PrinterEvents::Arrived);
        form->Timer1_Timer();
        const QString printer = ui(*form).Text2->toPlainText();
        EXPECT_TRUE(printer.endsWith(QStringLiteral("\nip ou nom de l imrimante = ") + c.shown +
                                     QStringLiteral("\n")))
            << printer.toStdString();
        EXPECT_FALSE(printer.contains(QStringLiteral("secret"))) << c.uri.toStdString();
        EXPECT_FALSE(printer.contains(QStringLiteral("uuu"))) << c.uri.toStdString();
    }
}

TEST_F(Form1Test, TheTimerDrivesTheRefreshEveryHalfSecond) {
    const auto form = make();
    form->show();
    clickEntry(*form, QStringLiteral("A"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return spooler.defaultCalls >= 2; }, 5000));
    EXPECT_EQ(ui(*form).Text1->text(), QStringLiteral("Etat de l'imprimante"));
}

TEST_F(Form1Test, OnlyTheRightButtonPressShowsTheWindow) {
    const auto form = make();
    for (const auto a : {Activation::Trigger, Activation::DoubleClick, Activation::MiddleClick,
                         Activation::Unknown}) {
        tray.activate(a);
        EXPECT_FALSE(form->isVisible()) << static_cast<int>(a);
    }
    tray.activate(Activation::Context);
    EXPECT_TRUE(form->isVisible());
    tray.activate(Activation::Context);
    tray.activate(Activation::Trigger);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(ui(*form).List1->count(), 5) << "the list is built once";
}

TEST_F(Form1Test, TheIconsMenuHasOneEntryThatShowsTheWindowAsTheRightPressDoes) {
    const auto form = make();
    ASSERT_EQ(tray.menu.size(), 1u);
    EXPECT_EQ(tray.menu[0].text, QStringLiteral("Afficher"));
    ASSERT_TRUE(tray.chooseMenuEntry(QStringLiteral("Afficher")));
    EXPECT_TRUE(form->isVisible());
    tray.chooseMenuEntry(QStringLiteral("Afficher"));
    EXPECT_TRUE(form->isVisible()) << "shown again, it stays shown";
}

// Two icons look the same when their small images have the same pixels.
bool sameIcon(const QIcon& a, const QIcon& b) {
    for (int size : {16, 32})
        if (a.isNull() || b.isNull() || a.pixmap(size).toImage() != b.pixmap(size).toImage())
            return false;
    return true;
}

TEST_F(Form1Test, TheTrayAndBothWindowsShowTheSuitesSpooletIcon) {
    const auto form = make();
    const QIcon expected = vorlane::programIcon(QStringLiteral("spoolet"));
    ASSERT_FALSE(expected.isNull());
    EXPECT_TRUE(sameIcon(tray.icon, expected));
    EXPECT_TRUE(sameIcon(form->windowIcon(), expected));
    EXPECT_TRUE(sameIcon(form->about().windowIcon(), expected));
    EXPECT_FALSE(sameIcon(expected, vorlane::programIcon(QStringLiteral("pictarn"))))
        << "the comparison tells icons apart";
}

TEST_F(Form1Test, WithoutATrayTheWindowStaysReachable) {
    tray.trayAvailable = false;
    const auto form = make();
    EXPECT_TRUE(form->isVisible()) << "shown at start-up";

    // A choice keeps it on the screen, neither hidden nor minimized.
    clickEntry(*form, QStringLiteral("B"));
    ASSERT_EQ(profile.writes.size(), 1u);
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->isMinimized());
    clickEntry(*form, QStringLiteral("D")); // unusable: nothing written either way
    EXPECT_TRUE(form->isVisible());

    // A tray that appears later: from then on as with a tray.
    tray.setAvailable(true);
    EXPECT_TRUE(form->isVisible());
    clickEntry(*form, QStringLiteral("A"));
    EXPECT_FALSE(form->isVisible());

    // The tray goes away while the window is hidden: the window comes back.
    tray.setAvailable(false);
    EXPECT_TRUE(form->isVisible());
    clickEntry(*form, QStringLiteral("A"));
    EXPECT_TRUE(form->isVisible());

    // Closing it ends the program, as with a tray.
    form->close();
    EXPECT_EQ(tray.removes, 1);
    EXPECT_FALSE(ui(*form).Timer1->isActive());
}

TEST_F(Form1Test, ARefreshStillOutIsNotJoinedAndResultsComeBackInOrder) {
    calls.autoRun = false;
    const auto form = make();
    ASSERT_TRUE(calls.runNext()) << "the printer list";
    ASSERT_EQ(ui(*form).List1->count(), 5);

    form->Timer1_Timer();
    form->Timer1_Timer(); // due while the first is still out: skipped
    form->Timer1_Timer();
    EXPECT_EQ(calls.queued.size(), 1u);
    EXPECT_EQ(ui(*form).Text1->text(), QString()) << "nothing shown before the answer";

    // A choice made meanwhile waits behind the refresh.
    ui(*form).List1->setCurrentRow(1);
    form->List1_Click();
    EXPECT_EQ(calls.queued.size(), 2u);
    ASSERT_TRUE(calls.runNext());
    EXPECT_EQ(ui(*form).Text1->text(), QStringLiteral("Etat de l'imprimante"));
    EXPECT_EQ(spooler.defaultCalls, 1);
    EXPECT_TRUE(profile.writes.empty());
    ASSERT_TRUE(calls.runNext()); // the choice's value, which queues the write
    ASSERT_TRUE(calls.runNext()); // the write
    ASSERT_EQ(profile.writes.size(), 1u);
    EXPECT_TRUE(ui(*form).Timer1->isActive());
    ui(*form).Timer1->stop();

    // Back from the first one, the next refresh goes out again.
    form->Timer1_Timer();
    EXPECT_EQ(calls.queued.size(), 1u);
    ASSERT_TRUE(calls.runNext());
    EXPECT_EQ(spooler.defaultCalls, 2);
}

TEST_F(Form1Test, TheJobListKeepsWhereTheUserScrolledTo) {
    const auto form = make();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    std::vector<JobRecord> jobs;
    for (int id = 1; id <= 200; ++id)
        jobs.push_back({id, 1, 0, std::nullopt});
    spooler.jobsAnswer = jobs;
    form->Timer1_Timer();
    QPlainTextEdit* box = ui(*form).Text3;
    QScrollBar* bar = box->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 100) << "the list is longer than the box";
    bar->setValue(bar->maximum() / 2);
    const int place = bar->value();
    int rewrites = 0;
    QObject::connect(box, &QPlainTextEdit::textChanged, [&] { ++rewrites; });

    // The same texts again: the box is left alone.
    spooler.events.push_back(PrinterEvents::Arrived);
    form->Timer1_Timer();
    EXPECT_EQ(rewrites, 0);
    EXPECT_EQ(bar->value(), place);

    // A job more: rewritten, at the same place.
    jobs.push_back({201, 1, 0, std::nullopt});
    spooler.jobsAnswer = jobs;
    spooler.events.push_back(PrinterEvents::Arrived);
    form->Timer1_Timer();
    EXPECT_EQ(rewrites, 1);
    EXPECT_TRUE(box->toPlainText().contains(QStringLiteral("Job ID = 201")));
    EXPECT_EQ(bar->value(), place);
}

TEST_F(Form1Test, TheWatchEndsWithTheWindow) {
    {
        const auto form = make();
        form->Timer1_Timer();
        ASSERT_EQ(spooler.watched, std::vector<QString>{QStringLiteral("Alpha")});
        EXPECT_EQ(spooler.unwatches, 0);
    }
    EXPECT_EQ(spooler.unwatches, 1);
}

TEST_F(Form1Test, ClosingRemovesTheIconAndStopsTheRefresh) {
    const auto form = make();
    form->show();
    clickEntry(*form, QStringLiteral("B"));
    ASSERT_TRUE(ui(*form).Timer1->isActive());
    form->show();
    form->close();
    EXPECT_EQ(tray.removes, 1);
    EXPECT_FALSE(tray.shown);
    EXPECT_FALSE(ui(*form).Timer1->isActive());
    EXPECT_FALSE(form->isVisible());
}

TEST_F(Form1Test, AnEmptyListSaysWhyKeepsAskingAndFillsWhenPrintersCome) {
    for (const bool answers : {false, true}) {
        SCOPED_TRACE(answers ? "no printer installed" : "no answer from the service");
        profile.keys.clear();
        profile.answers = answers;
        profile.keyReads = 0;
        const auto form = make();
        EXPECT_EQ(ui(*form).List1->count(), 0);
        EXPECT_EQ(
            ui(*form).Text1->text(),
            answers ? QStringLiteral("Aucune imprimante n'est installée.")
                    : QStringLiteral("Aucune imprimante : le service d'impression ne répond pas."));
        tray.activate(Activation::Context);
        EXPECT_TRUE(form->isVisible());

        // Asked again while nothing is listed; the list fills and the line goes.
        ASSERT_TRUE(QTest::qWaitFor([&] { return profile.keyReads >= 2; }, 10000));
        EXPECT_EQ(ui(*form).List1->count(), 0);
        profile.answers = true;
        profile.addPrinter(QStringLiteral("A"), QStringLiteral("drvA,portA,15,45"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return ui(*form).List1->count() == 1; }, 10000));
        EXPECT_EQ(ui(*form).Text1->text(), QString());
        const int reads = profile.keyReads;
        QTest::qWait(2500);
        EXPECT_EQ(profile.keyReads, reads) << "a filled list is not read again";
        form->close();
    }
}

TEST_F(Form1Test, TheListsMenuOpensTheAboutWindowWhoseButtonOpensTheWebPage) {
    const auto form = make();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    // The menu runs its own loop: pick its entry once it is up.
    bool picked = false;
    QTimer::singleShot(50, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || menu->actions().isEmpty())
            return;
        picked = true;
        menu->actions().front()->trigger();
        menu->close();
    });
    emit ui(*form).List1->customContextMenuRequested(QPoint(5, 5));
    ASSERT_TRUE(picked);
    Form2& about = form->about();
    EXPECT_TRUE(about.isVisible());
    EXPECT_EQ(about.windowTitle(), QStringLiteral("Bonjour"));
    EXPECT_EQ(ui(about).Label5->text(), QStringLiteral("\" Spoolet \" "));
    EXPECT_EQ(ui(about).Label4->text(), QStringLiteral("par"));

    QTest::mouseClick(ui(about).label, Qt::LeftButton);
    ASSERT_EQ(opener.opened.size(), 1u);
    EXPECT_EQ(opener.opened[0], QUrl(ui(about).label->text() + QStringLiteral("/")));
    EXPECT_TRUE(about.isVisible()) << "the about window stays open";
}

} // namespace
} // namespace vorlane::spoolet
