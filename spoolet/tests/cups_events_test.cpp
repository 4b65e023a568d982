// The monitor on the real scheduler's events: each change shows at the next
// refresh, nothing is read again while nothing changes, and the subscription
// follows the default printer, survives a restart and ends with the window.
#include "spoolet/platform/scheduler_signals.h"
#include "spoolet/rules/check_printer.h"
#include "spoolet/tests/controls.h"
#include "spoolet/tests/cups_fixture.h"
#include "spoolet/ui/form1.h"

#include <QTest>
#include <QTimer>
#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vorlane::spoolet {
namespace {

class CupsEventsTest : public CupsTest {
protected:
    void SetUp() override {
        CupsTest::SetUp();
        if (!scheduler)
            return;
        // Queues of this file's own, stopped, so that their jobs stay pending.
        for (const char* queue : {"Events", "Other"}) {
            scheduler->addQueue(queue);
            scheduler->disable(queue);
        }
        makeDefault("Events");
    }

    void TearDown() override {
        if (!scheduler)
            return;
        for (const char* queue : {"Events", "Other"})
            scheduler->run({"lpadmin", "-x", queue});
    }

    void makeDefault(const QString& queue) {
        profile.write(QStringLiteral("windows"), QStringLiteral("Device"),
                      queue + QStringLiteral(",cups,file:///dev/null"));
    }

    void command(const std::vector<std::string>& argv) {
        const auto r = scheduler->run(argv);
        ASSERT_EQ(r.exitCode, 0) << argv.front() << ": " << r.out << r.err;
    }

    // Renew-Subscription requests the scheduler has logged so far.
    int renewals() const {
        std::ifstream log(scheduler->folder() + "/log/access_log");
        int count = 0;
        for (std::string line; std::getline(log, line);)
            count += line.find("Renew-Subscription") != std::string::npos;
        return count;
    }

    // The subscriptions the scheduler holds on a queue ("": on itself), whoever made them.
    std::vector<int> subscriptions(const std::string& queue) {
        http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC,
                                    HTTP_ENCRYPTION_IF_REQUESTED, 1, 30000, nullptr);
        EXPECT_NE(http, nullptr);
        if (!http)
            return {};
        ipp_t* request = ippNewRequest(IPP_OP_GET_SUBSCRIPTIONS);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                     queue.empty() ? "ipp://localhost/"
                                   : queueUri(QString::fromStdString(queue)).toUtf8().constData());
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                     cupsUser());
        ippAddBoolean(request, IPP_TAG_OPERATION, "my-subscriptions", 0);
        ipp_t* response = cupsDoRequest(http, request, "/");
        std::vector<int> ids;
        for (ipp_attribute_t* attr =
                 ippFindAttribute(response, "notify-subscription-id", IPP_TAG_INTEGER);
             attr; attr = ippFindNextAttribute(response, "notify-subscription-id", IPP_TAG_INTEGER))
            ids.push_back(ippGetInteger(attr, 0));
        ippDelete(response);
        httpClose(http);
        return ids;
    }

    // Sets a queue's printer-state-reasons, as its backend reports them.
    void setReasons(const std::string& queue, const std::vector<const char*>& reasons) {
        http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC,
                                    HTTP_ENCRYPTION_IF_REQUESTED, 1, 30000, nullptr);
        ASSERT_NE(http, nullptr);
        ipp_t* request = ippNewRequest(IPP_OP_CUPS_ADD_MODIFY_PRINTER);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                     queueUri(QString::fromStdString(queue)).toUtf8().constData());
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                     cupsUser());
        ippAddStrings(request, IPP_TAG_PRINTER, IPP_TAG_KEYWORD, "printer-state-reasons",
                      static_cast<int>(reasons.size()), nullptr, reasons.data());
        ippDelete(cupsDoRequest(http, request, "/admin/"));
        httpClose(http);
        ASSERT_LE(cupsLastError(), IPP_STATUS_OK_EVENTS_COMPLETE) << cupsLastErrorString();
    }

    int reads() const { return counted.printerReads; }
    QString jobs(const Form1& form) const { return ui(form).Text3->toPlainText(); }
    QString printer(const Form1& form) const { return ui(form).Text2->toPlainText(); }
};

TEST_F(CupsEventsTest, EachChangeShowsAtTheNextRefreshAndNothingIsReadMeanwhile) {
    const auto made = makeForm();
    Form1& form = *made;
    refresh(form);
    ASSERT_EQ(ui(form).Text1->text(), checkSucceeded);
    EXPECT_EQ(jobs(form), QStringLiteral("Pas de travail(s) impression!"));
    EXPECT_TRUE(printer(form).startsWith(QStringLiteral("Printer Status = Pause  \n")));
    EXPECT_EQ(subscriptions("Events").size(), 1u);

    // Nothing happens: the printer and its jobs are not read again.
    const int afterStart = reads();
    for (int i = 0; i < 10; ++i)
        refresh(form);
    EXPECT_EQ(reads(), afterStart);
    EXPECT_EQ(counted.jobReads, afterStart);
    EXPECT_EQ(counted.watches, 1);
    // Another queue's changes are none of its business.
    const int elsewhere = scheduler->queueJob("Other", "elsewhere\n");
    refresh(form);
    EXPECT_EQ(reads(), afterStart);

    const int id = scheduler->queueJob("Events", "one\n");
    refresh(form);
    EXPECT_EQ(jobs(form), blocksFor({id})) << "a job added";

    command({"lp", "-i", "Events-" + std::to_string(id), "-H", "hold"});
    refresh(form);
    EXPECT_EQ(jobs(form), QStringLiteral("Job ID = %1\nTotal Pages = 0\nPause  \n").arg(id))
        << "a job held";

    command({"lp", "-i", "Events-" + std::to_string(id), "-H", "resume"});
    refresh(form);
    EXPECT_EQ(jobs(form), blocksFor({id})) << "a job released";

    command({"cancel", "Events-" + std::to_string(id)});
    refresh(form);
    EXPECT_EQ(jobs(form), QStringLiteral("Pas de travail(s) impression!")) << "a job cancelled";

    command({"cupsenable", "Events"});
    refresh(form);
    EXPECT_TRUE(printer(form).startsWith(QStringLiteral("Etat de l'imprimante = prêt\n")))
        << "the printer resumed: " << printer(form).toStdString();

    command({"cupsdisable", "Events"});
    refresh(form);
    EXPECT_TRUE(printer(form).startsWith(QStringLiteral("Printer Status = Pause  \n")))
        << "the printer paused: " << printer(form).toStdString();

    // And quiet again.
    const int afterChanges = reads();
    for (int i = 0; i < 5; ++i)
        refresh(form);
    EXPECT_EQ(reads(), afterChanges);
    command({"cancel", "Other-" + std::to_string(elsewhere)});
}

TEST_F(CupsEventsTest, AReasonThatIsOnlyAWarningIsShownButNotToldAnErrorIs) {
    command({"cupsenable", "Events"});
    const auto made = makeForm();
    Form1& form = *made;
    refresh(form);
    ASSERT_TRUE(printer(form).startsWith(QStringLiteral("Etat de l'imprimante = prêt\n")));

    // One tray of several empty: the window says so, the printer goes on printing.
    setReasons("Events", {"media-empty-warning"});
    refresh(form);
    EXPECT_TRUE(printer(form).startsWith(QStringLiteral("Printer Status = Paper Out  \n")))
        << printer(form).toStdString();
    EXPECT_TRUE(tray.messages.empty());

    setReasons("Events", {"media-empty-error"});
    refresh(form);
    ASSERT_EQ(tray.messages.size(), 1u);
    EXPECT_EQ(tray.messages[0].title, QStringLiteral("Events"));
    EXPECT_EQ(tray.messages[0].text, QStringLiteral("Printer Status = Paper Out"));
}

TEST_F(CupsEventsTest, TheSubscriptionFollowsTheDefaultPrinterAndEndsWithTheWindow) {
    const std::size_t before = subscriptions("").size();
    {
        const auto made = makeForm();
        Form1& form = *made;
        refresh(form);
        ASSERT_EQ(subscriptions("Events").size(), 1u);
        ASSERT_GT(subscriptions("").size(), before);

        makeDefault("Other");
        refresh(form);
        EXPECT_TRUE(printer(form).contains(QStringLiteral("Nom de l imprimante = Other")));
        EXPECT_EQ(subscriptions("Events").size(), 0u) << "moved away";
        EXPECT_EQ(subscriptions("Other").size(), 1u);

        // Events of the new default show; those of the old one read nothing.
        const int before = reads();
        const int old = scheduler->queueJob("Events", "old\n");
        refresh(form);
        EXPECT_EQ(reads(), before);
        const int id = scheduler->queueJob("Other", "new\n");
        refresh(form);
        EXPECT_EQ(jobs(form), blocksFor({id}));
        command({"cancel", "Events-" + std::to_string(old)});
        command({"cancel", "Other-" + std::to_string(id)});
    }
    EXPECT_EQ(subscriptions("Other").size(), 0u) << "cancelled when the window went";
    EXPECT_EQ(subscriptions("").size(), before) << "and the scheduler-wide one with it";
}

TEST_F(CupsEventsTest, ARestartedSchedulerIsSubscribedToAgain) {
    const auto made = makeForm();
    Form1& form = *made;
    refresh(form);
    ASSERT_EQ(counted.watches, 1);

    scheduler->stop();
    refresh(form);
    EXPECT_EQ(ui(form).Text1->text(), QStringLiteral("Cannot open printer Events, Error: %1")
                                          .arg(IPP_STATUS_ERROR_SERVICE_UNAVAILABLE));
    scheduler->start();
    refresh(form);
    EXPECT_EQ(ui(form).Text1->text(), checkSucceeded);
    EXPECT_TRUE(printer(form).contains(QStringLiteral("Nom de l imprimante = Events")));
    EXPECT_EQ(jobs(form), QStringLiteral("Pas de travail(s) impression!"));
    EXPECT_EQ(counted.watches, 2);
    EXPECT_EQ(subscriptions("Events").size(), 1u) << "the old one cancelled, a new one made";

    // The new subscription brings the next change.
    const int id = scheduler->queueJob("Events", "after\n");
    refresh(form);
    EXPECT_EQ(jobs(form), blocksFor({id}));
    command({"cancel", "Events-" + std::to_string(id)});
}

TEST_F(CupsEventsTest, ALeaseThatRanOutIsTakenAgain) {
    // A subscription that lives two seconds unless renewed in time.
    CupsSpooler shortLease(2);
    fakes::CountingSpooler countedShort(shortLease);
    Form1 form(profile, countedShort, tray, opener, calls);
    settle();
    refresh(form);
    ASSERT_EQ(subscriptions("Events").size(), 1u);
    // No refresh meanwhile: the scheduler lets it go.
    EXPECT_TRUE(vorlane::testing::waitUntil([&] { return subscriptions("Events").empty(); },
                                            std::chrono::seconds(30)));
    const int before = countedShort.printerReads;
    refresh(form);
    EXPECT_EQ(countedShort.watches, 2);
    EXPECT_EQ(countedShort.printerReads, before + 1) << "read again: its events were lost";
    const int id = scheduler->queueJob("Events", "later\n");
    refresh(form);
    EXPECT_EQ(jobs(form), blocksFor({id}));
    command({"cancel", "Events-" + std::to_string(id)});
}

TEST_F(CupsEventsTest, ALeaseIsRenewedWhileTheWatchRunsOncePerHalfLease) {
    CupsSpooler renewing(3);
    fakes::CountingSpooler countedRenewing(renewing);
    Form1 form(profile, countedRenewing, tray, opener, calls);
    settle();
    refresh(form);
    const int renewedBefore = renewals();
    // More than twice the lease, refreshing all along.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(7);
    while (std::chrono::steady_clock::now() < until) {
        refresh(form);
        QTest::qWait(100);
    }
    EXPECT_EQ(countedRenewing.watches, 1) << "never lost, never made again";
    EXPECT_EQ(subscriptions("Events").size(), 1u);
    // The three subscriptions (pulled from the queue and the scheduler, told
    // on the bus), renewed each 1.5 s: four or five times each in 7 s, not
    // at every tick once half the lease has passed.
    const int renewed = renewals() - renewedBefore;
    EXPECT_GE(renewed, 2);
    EXPECT_LE(renewed, 18);
}

TEST_F(CupsEventsTest, AnEventToldOnTheBusIsReadWithoutWaitingForTheTick) {
    if (!systemBus)
        GTEST_SKIP() << "dbus-daemon is not installed";
    SchedulerSignals told;
    told.listen();
    const auto made = makeForm();
    Form1& form = *made;
    QObject::connect(&told, &SchedulerSignals::rang, &form, &Form1::spoolerReported);
    choose(form, QStringLiteral("Events"));
    QSignalSpy rang(&told, &SchedulerSignals::rang);
    // The tick so far off that only the told event can bring the job in.
    auto* tick = form.findChild<QTimer*>(QStringLiteral("Timer1"));
    ASSERT_TRUE(tick && tick->isActive());
    ASSERT_TRUE(vorlane::testing::waitUntil(
        [&] {
            QCoreApplication::processEvents();
            return printer(form).contains(QStringLiteral("Nom de l imprimante = Events"));
        },
        std::chrono::seconds(20)));
    tick->setInterval(std::chrono::hours(1));

    const int id = scheduler->queueJob("Events", "told\n");
    EXPECT_TRUE(vorlane::testing::waitUntil(
        [&] {
            QCoreApplication::processEvents();
            return jobs(form) == blocksFor({id});
        },
        std::chrono::seconds(20)))
        << jobs(form).toStdString();
    EXPECT_GE(rang.count(), 1);
    command({"cancel", "Events-" + std::to_string(id)});
}

TEST_F(CupsEventsTest, ARestartBetweenTwoRefreshesIsNoticedAndSubscribedToAgain) {
    const auto made = makeForm();
    Form1& form = *made;
    refresh(form);
    ASSERT_EQ(counted.watches, 1);
    const int readsBefore = counted.printerReads;

    // Nothing asks while the scheduler is away: the kept connection is dead.
    scheduler->stop();
    scheduler->start();
    refresh(form);
    EXPECT_EQ(counted.watches, 2) << "the watch is taken again on the new scheduler";
    EXPECT_EQ(counted.printerReads, readsBefore + 1) << "the queue is read once more";
    EXPECT_EQ(ui(form).Text1->text(), checkSucceeded);
}

} // namespace
} // namespace vorlane::spoolet
