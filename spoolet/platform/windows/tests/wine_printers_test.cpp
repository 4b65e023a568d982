// spoolet on Wine's own printing against a private cupsd with Alpha and Beta: the profile lists
// them as Wine fills it from CUPS, and winspool reads Beta, through the spooler and through Form1.
#include "common/thread_call_queue.h"
#include "spoolet/fakes/fake_tray_icon.h"
#include "spoolet/fakes/fake_url_opener.h"
#include "spoolet/platform/windows/windows_profile_store.h"
#include "spoolet/platform/windows/winspool_spooler.h"
#include "spoolet/rules/profile_rules.h"
#include "spoolet/tests/controls.h"
#include "spoolet/ui/form1.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>
#include <gtest/gtest.h>

namespace vorlane::spoolet {
namespace {

const QString printerPorts = QStringLiteral("PrinterPorts");

// The cupsd that the run's fixture started (testing/windows/private-cupsd).
class WinePrintersTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(qEnvironmentVariableIsSet("CUPS_SERVER"))
            << "the private cupsd's socket is not given";
    }
};

bool waitFor(const std::function<bool()>& done, int milliseconds = 15000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

TEST_F(WinePrintersTest, TheProfileAndWinspoolHoldTheSchedulersPrinters) {
    WindowsProfileStore profile;
    const QStringList names = profile.keyNames(printerPorts);
    EXPECT_TRUE(names.contains(QStringLiteral("Alpha"))) << names.join(u',').toStdString();
    EXPECT_TRUE(names.contains(QStringLiteral("Beta"))) << names.join(u',').toStdString();
    const std::optional<QString> ports = profile.value(printerPorts, QStringLiteral("Beta"));
    ASSERT_TRUE(ports);
    EXPECT_FALSE(ParsePrinterPorts(profileValueBuffer(*ports)).port.isEmpty())
        << ports->toStdString();

    WinspoolSpooler spooler(systemWinspool());
    const PrinterAnswer answer = spooler.printer(QStringLiteral("Beta"));
    ASSERT_TRUE(std::holds_alternative<PrinterRecord>(answer))
        << std::get<SpoolerFailure>(answer).error;
    const PrinterRecord& beta = std::get<PrinterRecord>(answer);
    EXPECT_EQ(beta.name, QStringLiteral("Beta"));
    // Wine reads every queue as idle, even this one, which the scheduler holds stopped.
    EXPECT_EQ(beta.status, 0u);
    EXPECT_EQ(beta.port, QStringLiteral("CUPS:Beta"));

    // Wine's change notifications are a stub: the monitor reads at every tick.
    EXPECT_FALSE(spooler.watch(QStringLiteral("Beta")));

    const PrinterAnswer missing = spooler.printer(QStringLiteral("Gamma"));
    ASSERT_TRUE(std::holds_alternative<SpoolerFailure>(missing));
    EXPECT_EQ(std::get<SpoolerFailure>(missing).step, SpoolerStep::Open);
}

TEST_F(WinePrintersTest, ChoosingBetaShowsWhatWinspoolSaysOfIt) {
    WindowsProfileStore profile;
    WinspoolSpooler spooler(systemWinspool());
    fakes::FakeTrayIcon tray;
    fakes::FakeUrlOpener opener;
    ThreadCallQueue calls;
    Form1 form(profile, spooler, tray, opener, calls);
    const Form1Controls c = ui(form);
    ASSERT_TRUE(waitFor(
        [&] { return !c.List1->findItems(QStringLiteral("Beta"), Qt::MatchExactly).isEmpty(); }));
    EXPECT_FALSE(c.List1->findItems(QStringLiteral("Alpha"), Qt::MatchExactly).isEmpty());

    c.List1->setCurrentItem(c.List1->findItems(QStringLiteral("Beta"), Qt::MatchExactly).first());
    form.List1_Click();
    ASSERT_TRUE(waitFor([&] {
        return c.Text2->toPlainText().contains(QStringLiteral("Nom de l imprimante = Beta"));
    })) << c.Text1->text().toStdString();
    EXPECT_TRUE(c.Text2->toPlainText().startsWith(QStringLiteral("Etat de l'imprimante = prêt")));
    EXPECT_TRUE(
        c.Text2->toPlainText().contains(QStringLiteral("ip ou nom de l imrimante = CUPS:Beta")));
    // Wine's EnumJobsW is a stub that fails: the queue is not shown as empty.
    EXPECT_EQ(c.Text1->text(), QStringLiteral(" > EnumJobs Failed on second call! <  Error = 0"));
    EXPECT_EQ(c.Text3->toPlainText(), QString());

    EXPECT_EQ(spooler.defaultPrinter().name, QStringLiteral("Beta"))
        << "the choice is winspool's default printer";
}

} // namespace
} // namespace vorlane::spoolet
