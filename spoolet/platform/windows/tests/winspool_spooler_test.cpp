// The Windows spooler against the test winspool: records mapped to the monitor's texts, the
// two-call sizes, the errors of each step, the bounds, the deadline and the change notifications.
#include "spoolet/fakes/fake_winspool.h"
#include "spoolet/platform/windows/winspool_spooler.h"
#include "spoolet/rules/check_printer.h"
#include "spoolet/rules/printer_watch.h"

#include <chrono>
#include <gtest/gtest.h>

namespace vorlane::spoolet {
namespace {

using namespace std::chrono_literals;
using fakes::FakeWinspool;

const QString CRLF = QStringLiteral("\r\n");

struct Texts {
    QString result, printer, jobs;
};

Texts check(Spooler& spooler) {
    Texts t;
    t.result = CheckPrinter(spooler, t.printer, t.jobs);
    return t;
}

class WinspoolSpoolerTest : public ::testing::Test {
protected:
    WinspoolSpoolerTest() {
        FakeWinspool::Printer beta;
        beta.name = L"Beta";
        beta.port = L"CUPS:Beta";
        api.printers[L"Beta"] = beta;
        api.defaultPrinter = L"Beta";
    }
    FakeWinspool::Printer& beta() { return api.printers[L"Beta"]; }
    // Declared first: the spooler's thread may still use it as the spooler goes.
    FakeWinspool api;
};

TEST_F(WinspoolSpoolerTest, RecordsBecomeTheMonitorsTexts) {
    beta().status = PRINTER_STATUS_OFFLINE | PRINTER_STATUS_PAUSED;
    beta().driver.reset();
    beta().jobs = {{7, 2, 0, std::nullopt},
                   {9, 1, JOB_STATUS_SPOOLING | JOB_STATUS_PRINTING, std::nullopt},
                   {11, 3, JOB_STATUS_ERROR, L"Envoi au p\u00e9riph\u00e9rique"}};
    WinspoolSpooler spooler(api);
    const Texts t = check(spooler);
    EXPECT_EQ(t.result, QStringLiteral("Etat de l'imprimante"));
    EXPECT_EQ(t.printer, QStringLiteral("Printer Status = hors Ligne  Pause  ") + CRLF +
                             QStringLiteral("Nom de l imprimante = Beta") + CRLF +
                             QStringLiteral("Nom du driver d imprimante =  ") + CRLF +
                             QStringLiteral("ip ou nom de l imrimante = CUPS:Beta") + CRLF)
        << "a null driver is one blank";
    EXPECT_EQ(t.jobs, QStringLiteral("Job ID = 7") + CRLF + QStringLiteral("Total Pages = 2") +
                          CRLF + QStringLiteral("Prêt!  ") + CRLF + CRLF +
                          QStringLiteral("Job ID = 9") + CRLF + QStringLiteral("Total Pages = 1") +
                          CRLF + QStringLiteral("Spooler  Impression  ") + CRLF +
                          QStringLiteral("Job ID = 11") + CRLF + QStringLiteral("Total Pages = 3") +
                          CRLF + QStringLiteral("Envoi au périphérique") + CRLF)
        << "the spooler's own status text wins over the flags";
    EXPECT_EQ(api.openHandles(), 0);
}

TEST_F(WinspoolSpoolerTest, EachQueryIsSizedFirstThenReadAndThePrinterClosed) {
    beta().jobs = {{3, 1, 0, std::nullopt}};
    WinspoolSpooler spooler(api);
    const PrinterAnswer printer = spooler.printer(QStringLiteral("Beta"));
    ASSERT_TRUE(std::holds_alternative<PrinterRecord>(printer));
    EXPECT_EQ(std::get<PrinterRecord>(printer).name, QStringLiteral("Beta"));
    const JobsAnswer jobs = spooler.jobs(QStringLiteral("Beta"));
    ASSERT_TRUE(std::holds_alternative<std::vector<JobRecord>>(jobs));
    const std::vector<std::string> calls = api.calls();
    ASSERT_EQ(calls.size(), 8u);
    const std::string access = " access " + std::to_string(PRINTER_ACCESS_USE);
    EXPECT_EQ(calls[0], "OpenPrinterW Beta" + access);
    EXPECT_EQ(calls[1], "GetPrinterW 2 size 0");
    EXPECT_NE(calls[2], "GetPrinterW 2 size 0");
    EXPECT_EQ(calls[2].rfind("GetPrinterW 2 size ", 0), 0u);
    EXPECT_EQ(calls[3], "ClosePrinter");
    EXPECT_EQ(calls[4], "OpenPrinterW Beta" + access);
    EXPECT_EQ(calls[5], "EnumJobsW 2 from 0 count " + std::to_string(maxJobs) + " size 0");
    EXPECT_EQ(calls[6].rfind("EnumJobsW 2 from 0 count ", 0), 0u);
    EXPECT_EQ(calls[7], "ClosePrinter");
    EXPECT_EQ(api.openHandles(), 0);
}

TEST_F(WinspoolSpoolerTest, AnEmptyQueueIsTheEmptyQueueText) {
    WinspoolSpooler spooler(api);
    const Texts t = check(spooler);
    EXPECT_EQ(t.result, QStringLiteral("Etat de l'imprimante"));
    EXPECT_TRUE(t.printer.startsWith(QStringLiteral("Etat de l'imprimante = prêt") + CRLF));
    EXPECT_EQ(t.jobs, QStringLiteral("Pas de travail(s) impression!"));
}

TEST_F(WinspoolSpoolerTest, EachFailingStepLeavesItsTextAndClosesWhatItOpened) {
    struct Case {
        const char* what;
        DWORD FakeWinspool::*fault;
        DWORD error;
        QString result;
        bool printerBlock;
    };
    const Case cases[] = {
        {"open", &FakeWinspool::openError, ERROR_ACCESS_DENIED,
         QStringLiteral("Cannot open printer Beta, Error: 5"), false},
        {"first printer query", &FakeWinspool::firstGetPrinterError, ERROR_INVALID_HANDLE,
         QStringLiteral(" > GetPrinter Failed on initial call! <"), false},
        {"second printer query", &FakeWinspool::secondGetPrinterError, ERROR_NOT_ENOUGH_MEMORY,
         QStringLiteral("Couldn't get Printer Status!  Error = 8"), false},
        {"second job query", &FakeWinspool::secondEnumJobsError, ERROR_INVALID_HANDLE,
         QStringLiteral(" > EnumJobs Failed on second call! <  Error = 6"), true},
        // A first job query that fails for another reason than the size is
        // no empty queue: the queue is not known.
        {"first job query", &FakeWinspool::firstEnumJobsError, ERROR_NOT_SUPPORTED,
         QStringLiteral(" > EnumJobs Failed on second call! <  Error = 50"), true},
    };
    for (const Case& c : cases) {
        FakeWinspool faulty;
        faulty.printers = api.printers;
        faulty.printers[L"Beta"].jobs = {{1, 1, 0, std::nullopt}};
        faulty.defaultPrinter = L"Beta";
        faulty.*c.fault = c.error;
        {
            WinspoolSpooler spooler(faulty);
            const Texts t = check(spooler);
            EXPECT_EQ(t.result, c.result) << c.what;
            EXPECT_EQ(t.printer.isEmpty(), !c.printerBlock) << c.what;
            EXPECT_TRUE(t.jobs.isEmpty()) << c.what;
        }
        EXPECT_EQ(faulty.openHandles(), 0) << c.what;
    }

    api.printers.clear();
    WinspoolSpooler spooler(api);
    EXPECT_EQ(check(spooler).result, QStringLiteral("Cannot open printer Beta, Error: ") +
                                         QString::number(ERROR_INVALID_PRINTER_NAME))
        << "a printer that is gone";
}

TEST_F(WinspoolSpoolerTest, AQueueThatGrowsBetweenTheTwoCallsIsSizedAgain) {
    beta().jobs = {{1, 1, 0, std::nullopt}};
    api.arrivesAfterSizing = FakeWinspool::Job{2, 5, 0, L"Nouveau travail plus long"};
    WinspoolSpooler spooler(api);
    const JobsAnswer jobs = spooler.jobs(QStringLiteral("Beta"));
    ASSERT_TRUE(std::holds_alternative<std::vector<JobRecord>>(jobs));
    const auto& list = std::get<std::vector<JobRecord>>(jobs);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].jobId, 2);
    EXPECT_EQ(list[1].statusText, QStringLiteral("Nouveau travail plus long"));
}

TEST_F(WinspoolSpoolerTest, SizesAndCountsAreBoundedWhateverTheSpoolerClaims) {
    beta().jobs = {{1, 1, 0, std::nullopt}, {2, 1, 0, std::nullopt}};
    {
        api.claimedReturned = 1000000; // more records than the buffer holds
        WinspoolSpooler spooler(api);
        const JobsAnswer jobs = spooler.jobs(QStringLiteral("Beta"));
        ASSERT_TRUE(std::holds_alternative<std::vector<JobRecord>>(jobs));
        EXPECT_EQ(std::get<std::vector<JobRecord>>(jobs).size(), 2u);
        EXPECT_EQ(api.largestJobCount(), maxJobs) << "never all jobs (0xFFFFFFFF)";
        api.claimedReturned.reset();
    }
    {
        api.claimedSize = static_cast<DWORD>(maxJobsBytes + 1);
        WinspoolSpooler spooler(api);
        const Texts t = check(spooler);
        EXPECT_EQ(t.result, QStringLiteral("Couldn't get Printer Status!  Error = 122"))
            << "a printer record larger than its bound";
        const JobsAnswer jobs = spooler.jobs(QStringLiteral("Beta"));
        ASSERT_TRUE(std::holds_alternative<SpoolerFailure>(jobs));
        EXPECT_EQ(std::get<SpoolerFailure>(jobs).error, ERROR_INSUFFICIENT_BUFFER);
        // Never asked with a buffer past the bound.
        for (const std::string& call : api.calls())
            EXPECT_EQ(call.find("size " + std::to_string(maxJobsBytes + 1)), std::string::npos)
                << call;
    }
    EXPECT_EQ(api.openHandles(), 0);
}

TEST_F(WinspoolSpoolerTest, TheDefaultPrinterIsAskedBySizeFirst) {
    api.defaultPrinter = std::wstring(300, L'B');
    WinspoolSpooler spooler(api);
    EXPECT_EQ(spooler.defaultPrinter(),
              (DefaultPrinter{QString::fromStdWString(*api.defaultPrinter), std::nullopt}));
    const std::vector<std::string> calls = api.calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], "GetDefaultPrinterW 0");
    EXPECT_EQ(calls[1], "GetDefaultPrinterW 301");

    api.defaultPrinter.reset();
    EXPECT_EQ(spooler.defaultPrinter(), DefaultPrinter{}) << "no default printer at all";
}

TEST_F(WinspoolSpoolerTest, ASpoolerThatHangsIsLeftAtTheDeadline) {
    WinspoolSpooler spooler(api, 300ms);
    EXPECT_EQ(spooler.defaultPrinter().name, QStringLiteral("Beta"));
    api.hold();
    // A held spooler records a call only once it is let go: every question
    // below must come back while nothing has been answered.
    const size_t answeredBefore = api.calls().size();
    EXPECT_EQ(check(spooler).result, QStringLiteral("Cannot open printer Beta, Error: 1460"))
        << "the last name known, and the time-out";
    const PrinterAnswer printer = spooler.printer(QStringLiteral("Beta"));
    ASSERT_TRUE(std::holds_alternative<SpoolerFailure>(printer));
    EXPECT_EQ(std::get<SpoolerFailure>(printer).error, ERROR_TIMEOUT);
    EXPECT_FALSE(spooler.watch(QStringLiteral("Beta")));
    EXPECT_EQ(api.calls().size(), answeredBefore)
        << "each question gave up at its deadline, not when the spooler answered";
    api.release();
    EXPECT_EQ(check(spooler).result, QStringLiteral("Etat de l'imprimante"))
        << "once it answers again, so does the spooler";
}

TEST_F(WinspoolSpoolerTest, ChangeNotificationsTellWhenToReadAgain) {
    WinspoolSpooler spooler(api);
    ASSERT_TRUE(spooler.watch(QStringLiteral("Beta")));
    EXPECT_EQ(api.openHandles(), 1) << "the watched printer stays open";
    EXPECT_EQ(spooler.newEvents(), PrinterEvents::None);
    api.change(L"Beta", PRINTER_CHANGE_ADD_JOB);
    EXPECT_EQ(spooler.newEvents(), PrinterEvents::Arrived);
    EXPECT_EQ(spooler.newEvents(), PrinterEvents::None) << "told once";

    api.change(L"Beta", PRINTER_CHANGE_SET_PRINTER);
    api.nextNotificationFails = true;
    EXPECT_EQ(spooler.newEvents(), PrinterEvents::Lost);
    EXPECT_EQ(api.openNotifications(), 0);
    EXPECT_EQ(api.openHandles(), 0) << "a lost watch closes its printer";

    ASSERT_TRUE(spooler.watch(QStringLiteral("Beta")));
    api.change(L"Beta", PRINTER_CHANGE_FAILED_CONNECTION_PRINTER);
    EXPECT_EQ(spooler.newEvents(), PrinterEvents::Lost);

    ASSERT_TRUE(spooler.watch(QStringLiteral("Beta")));
    spooler.unwatch();
    EXPECT_EQ(api.openNotifications(), 0);
    EXPECT_EQ(api.openHandles(), 0);
    EXPECT_EQ(spooler.newEvents(), PrinterEvents::Lost) << "no watch";
}

TEST_F(WinspoolSpoolerTest, WatchedPrintersAreReadOnlyAfterAChange) {
    WinspoolSpooler spooler(api);
    PrinterWatch watch(spooler);
    ASSERT_TRUE(watch.refresh());
    EXPECT_FALSE(watch.refresh()) << "nothing changed";
    beta().status = PRINTER_STATUS_PAPER_OUT;
    api.change(L"Beta", PRINTER_CHANGE_SET_PRINTER);
    const std::optional<CheckTexts> texts = watch.refresh();
    ASSERT_TRUE(texts);
    EXPECT_TRUE(texts->PrinterStr.startsWith(QStringLiteral("Printer Status = Paper Out  ")));
    watch.stop();
    EXPECT_EQ(api.openHandles(), 0);
}

TEST_F(WinspoolSpoolerTest, WithoutNotificationsEveryRefreshReads) {
    api.notifications = false; // as under Wine, whose notifications are a stub
    WinspoolSpooler spooler(api);
    PrinterWatch watch(spooler);
    EXPECT_FALSE(spooler.watch(QStringLiteral("Beta")));
    EXPECT_EQ(api.openHandles(), 0) << "the refused watch closed its printer";
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(watch.refresh()) << "refresh " << i;
    beta().status = PRINTER_STATUS_PAUSED;
    const std::optional<CheckTexts> texts = watch.refresh();
    ASSERT_TRUE(texts);
    EXPECT_TRUE(texts->PrinterStr.startsWith(QStringLiteral("Printer Status = Pause  ")));
}

} // namespace
} // namespace vorlane::spoolet
