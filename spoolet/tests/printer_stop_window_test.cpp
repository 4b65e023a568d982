// The monitor's one notification when the default printer stops.
#include "spoolet/rules/status_flags.h"
#include "spoolet/tests/form1_fixture.h"

#include <gtest/gtest.h>

namespace vorlane::spoolet {
namespace {

using namespace printer_status;

class PrinterStopTest : public Form1Fixture {
protected:
    // The scheduler reports a change, and the next tick reads this status.
    void tick(Form1& form, std::uint32_t status, std::uint32_t warnings = 0) {
        PrinterRecord record;
        record.name = spooler.current.name;
        record.status = status;
        record.warnings = warnings;
        spooler.printerAnswer = record;
        spooler.events.push_back(PrinterEvents::Arrived);
        form.Timer1_Timer();
    }

    std::vector<QString> titles() const {
        std::vector<QString> all;
        for (const auto& m : tray.messages)
            all.push_back(m.title);
        return all;
    }
};

TEST_F(PrinterStopTest, OneNotificationPerStopNoneAtStartUpOrWhileItStays) {
    const auto form = make();
    tick(*form, 0);
    tick(*form, PRINTING);
    EXPECT_TRUE(tray.messages.empty()) << "nothing while it works";

    tick(*form, PAUSED);
    ASSERT_EQ(tray.messages.size(), 1u);
    EXPECT_EQ(tray.messages[0].title, QStringLiteral("Alpha"));
    EXPECT_EQ(tray.messages[0].text, QStringLiteral("Printer Status = Pause"));

    tick(*form, PAUSED);
    tick(*form, PAUSED | PAPER_OUT);
    EXPECT_EQ(tray.messages.size(), 1u) << "nothing again while it stays stopped";

    tick(*form, 0);
    tick(*form, OFFLINE);
    ASSERT_EQ(tray.messages.size(), 2u) << "once more after it worked in between";
    EXPECT_EQ(tray.messages[1].text, QStringLiteral("Printer Status = hors Ligne"));

    // A check that cannot read the printer changes nothing of what was read last.
    tick(*form, 0);
    spooler.printerAnswer = SpoolerFailure{SpoolerStep::Open, 1283};
    spooler.events.push_back(PrinterEvents::Arrived);
    form->Timer1_Timer();
    tick(*form, DOOR_OPEN);
    EXPECT_EQ(tray.messages.size(), 3u);
}

TEST_F(PrinterStopTest, APrinterStoppedAtStartUpOrWhenItBecomesTheDefaultIsNotTold) {
    const auto form = make();
    tick(*form, PAUSED);
    EXPECT_TRUE(tray.messages.empty()) << "start-up";

    tick(*form, 0);
    spooler.current = {QStringLiteral("Beta"), std::nullopt};
    tick(*form, OFFLINE);
    EXPECT_TRUE(tray.messages.empty()) << "another default printer's first state";
    tick(*form, 0);
    tick(*form, OFFLINE);
    ASSERT_EQ(titles(), std::vector<QString>{QStringLiteral("Beta")});
}

TEST_F(PrinterStopTest, AConditionThatIsOnlyAWarningIsNotToldUntilItBecomesAnError) {
    const auto form = make();
    tick(*form, 0);
    tick(*form, PAPER_OUT, PAPER_OUT);
    EXPECT_TRUE(tray.messages.empty()) << "one tray empty among others: it still prints";
    tick(*form, PAPER_OUT);
    ASSERT_EQ(tray.messages.size(), 1u);
    EXPECT_EQ(tray.messages[0].text, QStringLiteral("Printer Status = Paper Out"));
}

TEST_F(PrinterStopTest, WithoutATrayNothingIsSent) {
    tray.trayAvailable = false;
    const auto form = make();
    tick(*form, 0);
    tick(*form, PAUSED);
    EXPECT_TRUE(tray.messages.empty());
    EXPECT_TRUE(form->isVisible()) << "the window, shown, says it";
}

} // namespace
} // namespace vorlane::spoolet
