// The CUPS profile and spooler, and Form1 on them (linked, and as the
// program loads them from its module), against a private cupsd.
#include "spoolet/platform/module_cups.h"
#include "spoolet/rules/check_printer.h"
#include "spoolet/tests/controls.h"
#include "spoolet/tests/cups_fixture.h"
#include "spoolet/ui/form1.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace vorlane::spoolet {
namespace {

TEST_F(CupsTest, PrinterPortsListsTheQueuesAndDeviceSetsTheUsersDefault) {
    EXPECT_EQ(profile.keyNames(QStringLiteral("PrinterPorts")),
              (QStringList{QStringLiteral("Alpha"), QStringLiteral("Beta")}));
    EXPECT_TRUE(profile.keyNames(QStringLiteral("windows")).isEmpty());
    EXPECT_EQ(profile.value(QStringLiteral("PrinterPorts"), QStringLiteral("Beta")),
              QStringLiteral("cups,file:///dev/null,15,45"));
    EXPECT_EQ(profile.value(QStringLiteral("PrinterPorts"), QStringLiteral("Nope")), std::nullopt);

    profile.write(QStringLiteral("windows"), QStringLiteral("Device"),
                  QStringLiteral("Beta,cups,file:///dev/null"));
    EXPECT_EQ(scheduler->defaultDestination(), "Beta");
    EXPECT_EQ(spooler.defaultPrinter().name, QStringLiteral("Beta"));
    profile.write(QStringLiteral("windows"), QStringLiteral("Device"),
                  QStringLiteral("Alpha,cups,file:///dev/null"));
    EXPECT_EQ(scheduler->defaultDestination(), "Alpha");

    // An unknown destination changes nothing.
    profile.write(QStringLiteral("windows"), QStringLiteral("Device"),
                  QStringLiteral("Nope,cups,file:///dev/null"));
    EXPECT_EQ(scheduler->defaultDestination(), "Alpha");
}

TEST_F(CupsTest, AChoiceInTheWindowSetsTheDefaultAndTheTickShowsTheDisabledQueue) {
    const auto made = makeForm();
    Form1& form = *made;
    ASSERT_EQ(ui(form).List1->count(), 2);
    EXPECT_EQ(ui(form).List1->item(0)->text(), QStringLiteral("Alpha"));
    EXPECT_EQ(ui(form).List1->item(1)->text(), QStringLiteral("Beta"));

    choose(form, QStringLiteral("Beta"));
    EXPECT_EQ(scheduler->defaultDestination(), "Beta");
    EXPECT_TRUE(ui(form).Timer1->isActive());
    ui(form).Timer1->stop();

    refresh(form);
    EXPECT_EQ(ui(form).Text1->text(), QStringLiteral("Etat de l'imprimante"));
    const QString printer = ui(form).Text2->toPlainText();
    EXPECT_TRUE(printer.startsWith(QStringLiteral("Printer Status = Pause  \n")))
        << printer.toStdString();
    EXPECT_TRUE(printer.contains(QStringLiteral("\nNom de l imprimante = Beta\n")));
    EXPECT_TRUE(printer.contains(QStringLiteral("\nNom du driver d imprimante = ")));
    EXPECT_TRUE(
        printer.endsWith(QStringLiteral("\nip ou nom de l imrimante = file:///dev/null\n")));

    const std::vector<int> ids = scheduler->jobIds("Beta");
    ASSERT_EQ(ids.size(), 2u);
    // Pending jobs of a stopped queue carry no reason: each reads as ready.
    EXPECT_EQ(ui(form).Text3->toPlainText(), blocksFor(ids));
}

TEST_F(CupsTest, AnIdleQueueWithoutJobs) {
    profile.write(QStringLiteral("windows"), QStringLiteral("Device"),
                  QStringLiteral("Alpha,cups,file:///dev/null"));
    QString printerStr, jobStr;
    EXPECT_EQ(CheckPrinter(spooler, printerStr, jobStr), QStringLiteral("Etat de l'imprimante"));
    EXPECT_TRUE(printerStr.startsWith(QStringLiteral("Etat de l'imprimante = prêt\r\n")));
    EXPECT_EQ(jobStr, QStringLiteral("Pas de travail(s) impression!"));
}

TEST_F(CupsTest, NoDefaultAndUnknownQueues) {
    forgetDefault();
    EXPECT_EQ(scheduler->defaultDestination(), "");
    const DefaultPrinter none = spooler.defaultPrinter();
    EXPECT_EQ(none.name, std::nullopt);
    EXPECT_EQ(none.error, std::nullopt);

    const auto made = makeForm();
    Form1& form = *made;
    refresh(form);
    EXPECT_EQ(ui(form).Text1->text(), QStringLiteral("Aucune imprimante par défaut."));
    EXPECT_EQ(ui(form).Text2->toPlainText(), QString());

    const PrinterAnswer missing = spooler.printer(QStringLiteral("Nope"));
    ASSERT_TRUE(std::holds_alternative<SpoolerFailure>(missing));
    EXPECT_EQ(std::get<SpoolerFailure>(missing).step, SpoolerStep::Open);
    EXPECT_EQ(std::get<SpoolerFailure>(missing).error, IPP_STATUS_ERROR_NOT_FOUND);
}

TEST_F(CupsTest, CredentialsInADeviceUriAreNeverShown) {
    scheduler->addQueue("Gamma", "ipp://someone:secret@127.0.0.1:1/ipp/print");
    const auto value = profile.value(QStringLiteral("PrinterPorts"), QStringLiteral("Gamma"));
    ASSERT_TRUE(value);
    EXPECT_FALSE(value->contains(QStringLiteral("secret"))) << value->toStdString();
    EXPECT_FALSE(value->contains(QStringLiteral("someone"))) << value->toStdString();
    const PrinterAnswer gamma = spooler.printer(QStringLiteral("Gamma"));
    ASSERT_TRUE(std::holds_alternative<PrinterRecord>(gamma));
    const auto& port = std::get<PrinterRecord>(gamma).port;
    ASSERT_TRUE(port);
    EXPECT_EQ(*port, QStringLiteral("ipp://127.0.0.1:1/ipp/print"));
    EXPECT_EQ(scheduler->run({"lpadmin", "-x", "Gamma"}).exitCode, 0);
}

TEST_F(CupsTest, AStoppedSchedulerShowsAnErrorAndTheNextTickAfterARestartRecovers) {
    profile.write(QStringLiteral("windows"), QStringLiteral("Device"),
                  QStringLiteral("Beta,cups,file:///dev/null"));
    const auto made = makeForm();
    Form1& form = *made;
    refresh(form);
    ASSERT_EQ(ui(form).Text1->text(), QStringLiteral("Etat de l'imprimante"));

    scheduler->stop();
    refresh(form);
    EXPECT_EQ(ui(form).Text1->text(), QStringLiteral("Cannot open printer Beta, Error: %1")
                                          .arg(IPP_STATUS_ERROR_SERVICE_UNAVAILABLE));
    EXPECT_EQ(ui(form).Text2->toPlainText(), QString());
    EXPECT_EQ(ui(form).Text3->toPlainText(), QString());

    scheduler->start();
    refresh(form);
    EXPECT_EQ(ui(form).Text1->text(), QStringLiteral("Etat de l'imprimante"));
    EXPECT_TRUE(
        ui(form).Text2->toPlainText().contains(QStringLiteral("Nom de l imprimante = Beta")));
    EXPECT_EQ(ui(form).Text3->toPlainText().count(QStringLiteral("Job ID = ")), 2)
        << "held jobs survive the restart";
}

TEST_F(CupsTest, TheWindowOnTheModuleReadsTheSchedulerAndWithoutTheModuleSaysItDoesNotAnswer) {
    CupsModule built(VORLANE_BIN_DIR "/spoolet-cups.so");
    ModuleProfileStore builtProfile(built);
    ModuleSpooler builtSpooler(built);
    {
        Form1 form(builtProfile, builtSpooler, tray, opener, calls);
        settle();
        ASSERT_EQ(ui(form).List1->count(), 2);
        choose(form, QStringLiteral("Beta"));
        EXPECT_EQ(scheduler->defaultDestination(), "Beta");
        ui(form).Timer1->stop();
        refresh(form);
        EXPECT_EQ(ui(form).Text1->text(), QStringLiteral("Etat de l'imprimante"));
        EXPECT_TRUE(ui(form).Text2->toPlainText().contains(
            QStringLiteral("\nNom de l imprimante = Beta\n")));
        EXPECT_EQ(ui(form).Text3->toPlainText(), blocksFor(scheduler->jobIds("Beta")));
    }

    CupsModule missing(VORLANE_BIN_DIR "/no-such-module.so");
    ModuleProfileStore noProfile(missing);
    ModuleSpooler noSpooler(missing);
    Form1 form(noProfile, noSpooler, tray, opener, calls);
    settle();
    EXPECT_EQ(ui(form).List1->count(), 0);
    EXPECT_EQ(ui(form).Text1->text(),
              QStringLiteral("Aucune imprimante : le service d'impression ne répond pas."));
    // Not even the default printer's name can be asked.
    form.Timer1_Timer();
    settle();
    EXPECT_EQ(ui(form).Text1->text(), QStringLiteral("Cannot open printer , Error: %1")
                                          .arg(IPP_STATUS_ERROR_SERVICE_UNAVAILABLE));
}

TEST_F(CupsTest, WithoutASchedulerTheWindowSaysSoAndTheListFillsWhenItComes) {
    scheduler->stop();
    const auto made = makeForm();
    Form1& form = *made;
    EXPECT_EQ(ui(form).List1->count(), 0);
    EXPECT_EQ(ui(form).Text1->text(),
              QStringLiteral("Aucune imprimante : le service d'impression ne répond pas."));

    scheduler->start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return ui(form).List1->count() > 0; }, 20000));
    EXPECT_FALSE(ui(form).List1->findItems(QStringLiteral("Alpha"), Qt::MatchExactly).isEmpty());
    EXPECT_EQ(ui(form).Text1->text(), QString());
}

} // namespace
} // namespace vorlane::spoolet
