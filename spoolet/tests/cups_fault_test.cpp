// The monitor under faults of the real scheduler: cupsd stopped and started
// again while the timer runs, the default queue deleted, thousands of jobs.
#include "spoolet/rules/check_printer.h"
#include "spoolet/rules/status_texts.h"
#include "spoolet/tests/controls.h"
#include "spoolet/tests/cups_fixture.h"
#include "spoolet/tests/sanitizer_heap.h"
#include "spoolet/ui/form1.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <gtest/gtest.h>
#include <malloc.h>

namespace vorlane::spoolet {
namespace {

const QString ok = QStringLiteral("Etat de l'imprimante");

// Bytes the process holds on its heap right now.
std::size_t heapInUse() {
    if (const auto heap = testing::sanitizerHeapBytes())
        return *heap;
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

QString unreachable(const QString& name) {
    return QStringLiteral("Cannot open printer %1, Error: %2")
        .arg(name)
        .arg(IPP_STATUS_ERROR_SERVICE_UNAVAILABLE);
}

// Print-Job requests on one connection: lp would take minutes for thousands.
void printJobs(const std::string& folder, const std::string& queue, int count) {
    const std::string data = folder + "/job.txt";
    std::ofstream(data) << "one line\n";
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC,
                                HTTP_ENCRYPTION_IF_REQUESTED, 1, 30000, nullptr);
    ASSERT_NE(http, nullptr);
    const std::string resource = "/printers/" + queue;
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                     "%s", resource.c_str());
    for (int i = 0; i < count; ++i) {
        ipp_t* request = ippNewRequest(IPP_OP_PRINT_JOB);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                     cupsUser());
        ippDelete(cupsDoFileRequest(http, request, resource.c_str(), data.c_str()));
        if (cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE) {
            httpClose(http);
            FAIL() << "job " << i << ": " << cupsLastErrorString();
        }
    }
    httpClose(http);
}

TEST_F(CupsTest, TheTimerRidesOutASchedulerStopAndRestartWithoutGrowingItsHeap) {
    const auto made = makeForm();
    Form1& form = *made;
    choose(form, QStringLiteral("Beta"));
    ASSERT_TRUE(ui(form).Timer1->isActive());

    // The running timer shows the error once cupsd is gone, the texts once it is back.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ui(form).Text1->text() == ok; }, 10000));
    scheduler->stop();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return ui(form).Text1->text() == unreachable("Beta"); }, 10000));
    EXPECT_EQ(ui(form).Text2->toPlainText(), QString());
    EXPECT_EQ(ui(form).Text3->toPlainText(), QString());
    scheduler->start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return ui(form).Text1->text() == ok; }, 10000));
    EXPECT_EQ(ui(form).Text3->toPlainText().count(QStringLiteral("Job ID = ")), 2);
    ui(form).Timer1->stop();

    // The same ticks called directly, up and down twice. A leak of a CUPS
    // object (a response, a destination, a connection) costs at least a few
    // hundred bytes a tick, so 1000 ticks leave far more than the slack. The
    // first round fills the caches of Qt and libcups (about 100 kB); later
    // rounds stay within a few kB.
    auto round = [&](int ticks) {
        for (const bool up : {true, false, true, false}) {
            if (up)
                scheduler->start();
            else
                scheduler->stop();
            for (int i = 0; i < ticks; ++i)
                refresh(form);
            ASSERT_EQ(ui(form).Text1->text(), up ? ok : unreachable("Beta"));
        }
        scheduler->start();
        refresh(form);
    };
    round(250);
    const std::size_t before = heapInUse();
    round(250);
    const std::size_t after = heapInUse();
    constexpr std::size_t heapSlack = 96 * 1024;
    EXPECT_LT(after, before + heapSlack) << "the heap grew by " << (after - before) << " bytes";
    EXPECT_EQ(ui(form).Text1->text(), ok);
    EXPECT_EQ(ui(form).Text3->toPlainText().count(QStringLiteral("Job ID = ")), 2)
        << "held jobs survive every restart";
}

TEST_F(CupsTest, AHungSchedulerGivesAnErrorLineAndTheTickReturns) {
    profile.write(QStringLiteral("windows"), QStringLiteral("Device"),
                  QStringLiteral("Beta,cups,file:///dev/null"));
    const auto made = makeForm();
    Form1& form = *made;
    refresh(form);
    ASSERT_EQ(ui(form).Text1->text(), ok);

    scheduler->freeze();
    struct Thaw {
        CupsScheduler* scheduler;
        ~Thaw() { scheduler->thaw(); }
    } thaw{scheduler};
    // It takes the connection but never answers: the time-outs end each call.
    refresh(form);
    EXPECT_EQ(ui(form).Text1->text(), unreachable("Beta")) << "not a missing default";
    EXPECT_EQ(ui(form).Text2->toPlainText(), QString());
    EXPECT_EQ(ui(form).Text3->toPlainText(), QString());

    scheduler->thaw();
    refresh(form);
    EXPECT_EQ(ui(form).Text1->text(), ok);
    EXPECT_EQ(ui(form).Text3->toPlainText().count(QStringLiteral("Job ID = ")), 2);
}

TEST_F(CupsTest, TheDefaultQueueDeletedUnderTheMonitor) {
    scheduler->addQueue("Gamma");
    const auto made = makeForm();
    Form1& form = *made;
    choose(form, QStringLiteral("Gamma"));
    ASSERT_EQ(scheduler->defaultDestination(), "Gamma");
    ui(form).Timer1->stop();
    refresh(form);
    ASSERT_EQ(ui(form).Text1->text(), ok);

    ASSERT_EQ(scheduler->run({"lpadmin", "-x", "Gamma"}).exitCode, 0);
    refresh(form);
    // lpoptions still names it, but no CUPS client takes it for the default any more.
    EXPECT_EQ(scheduler->defaultDestination(), "");
    EXPECT_EQ(ui(form).Text1->text(), noDefaultPrinter);
    EXPECT_EQ(ui(form).Text2->toPlainText(), QString());
    EXPECT_EQ(ui(form).Text3->toPlainText(), QString());

    // The list is built once and still names it: choosing it writes nothing.
    form.show();
    choose(form, QStringLiteral("Gamma"));
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(ui(form).Timer1->isActive()) << "nothing written: the timer as it was";
    refresh(form);
    EXPECT_EQ(ui(form).Text1->text(), noDefaultPrinter);

    // Another choice works as before.
    choose(form, QStringLiteral("Alpha"));
    EXPECT_EQ(scheduler->defaultDestination(), "Alpha");
    ui(form).Timer1->stop();
    refresh(form);
    EXPECT_EQ(ui(form).Text1->text(), ok);
    EXPECT_TRUE(
        ui(form).Text2->toPlainText().contains(QStringLiteral("Nom de l imprimante = Alpha")));
}

TEST_F(CupsTest, AQueueOfFiveThousandJobsIsListedWhole) {
    constexpr int jobCount = 5000;
    scheduler->addQueue("Big");
    scheduler->disable("Big"); // the jobs stay pending
    printJobs(scheduler->folder(), "Big", jobCount);
    const std::vector<int> ids = scheduler->jobIds("Big");
    ASSERT_EQ(ids.size(), std::size_t(jobCount));
    profile.write(QStringLiteral("windows"), QStringLiteral("Device"),
                  QStringLiteral("Big,cups,file:///dev/null"));

    QString printerStr, jobStr;
    EXPECT_EQ(CheckPrinter(spooler, printerStr, jobStr), ok);
    EXPECT_EQ(jobStr.count(QStringLiteral("Job ID = ")), jobCount);
    EXPECT_EQ(shownText(jobStr), blocksFor(ids)) << "every job, in the scheduler's order";

    // The same through the window, which then still answers its events.
    const auto made = makeForm();
    Form1& form = *made;
    form.show();
    refresh(form);
    EXPECT_EQ(ui(form).Text1->text(), ok);
    EXPECT_EQ(ui(form).Text3->toPlainText(), blocksFor(ids));
    bool answered = false;
    QTimer::singleShot(0, &form, [&] { answered = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return answered; }, 10000));
    EXPECT_EQ(scheduler->run({"lpadmin", "-x", "Big"}).exitCode, 0);
}

} // namespace
} // namespace vorlane::spoolet
