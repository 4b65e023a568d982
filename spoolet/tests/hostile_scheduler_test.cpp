// The window in front of an IPP server that abuses one answer: memory stays
// bounded, the window keeps answering, and the line for the failure shows.
#include "common/thread_call_queue.h"
#include "spoolet/fakes/fake_tray_icon.h"
#include "spoolet/fakes/fake_url_opener.h"
#include "spoolet/platform/cups_profile_store.h"
#include "spoolet/platform/cups_spooler.h"
#include "spoolet/rules/status_texts.h"
#include "spoolet/tests/controls.h"
#include "spoolet/tests/hostile_scheduler.h"
#include "spoolet/tests/sanitizer_heap.h"
#include "spoolet/ui/form1.h"
#include "testing/scoped_environment.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <cups/cups.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace vorlane::spoolet {
namespace {

using Abuse = HostileScheduler::Abuse;

// What the process holds, in KiB: its resident memory, or under the address
// sanitizer the bytes its allocator hands out (resident memory there also
// holds the freed blocks it keeps in quarantine, up to 256 MiB).
long residentKiB() {
    if (const auto heap = testing::sanitizerHeapBytes())
        return static_cast<long>(*heap / 1024);
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

struct Case {
    Abuse abuse;
    const char* name;
    // What Text1 ends up saying.
    QString line;
    // Whether the refresh runs (else only the list is read).
    bool refreshes;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

const QString unreachableError = QString::number(IPP_STATUS_ERROR_SERVICE_UNAVAILABLE);

class HostileSchedulerTest : public ::testing::TestWithParam<Case> {};

TEST_P(HostileSchedulerTest, MemoryStaysBoundedAndTheWindowAnswers) {
    const Case& c = GetParam();
    char pattern[] = "/tmp/vorlane-hostile-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    std::filesystem::create_directories(folder + "/home");
    {
        HostileScheduler server(c.abuse);
        // Read by libcups on the call queue's thread, which starts below.
        vorlane::testing::ScopedEnvironment environment({"CUPS_SERVER=" + server.server(),
                                                         "CUPS_SERVERROOT=" + folder,
                                                         "HOME=" + folder + "/home", "LPDEST=P"},
                                                        {"PRINTER"});
        CupsProfileStore profile;
        CupsSpooler spooler;
        fakes::FakeTrayIcon tray;
        fakes::FakeUrlOpener opener;
        ThreadCallQueue calls;
        const long before = residentKiB();
        long peak = before;
        Form1 form(profile, spooler, tray, opener, calls);
        form.show();
        QSignalSpy refreshed(&form, &Form1::refreshed);

        int handledWhileAbused = 0;
        int refreshesAfterAbuse = 0;
        const bool done = QTest::qWaitFor(
            [&] {
                peak = std::max(peak, residentKiB());
                if (c.refreshes)
                    form.Timer1_Timer(); // joins no refresh still out
                if (server.abusing() > 0) {
                    bool handled = false;
                    QTimer::singleShot(0, &form, [&] { handled = true; });
                    if (QTest::qWaitFor([&] { return handled; }, 5000))
                        ++handledWhileAbused;
                }
                if (server.abused() > 0 && !refreshed.isEmpty())
                    ++refreshesAfterAbuse;
                refreshed.clear();
                return server.abused() >= 2 && ui(form).Text1->text() == c.line &&
                       (!c.refreshes || refreshesAfterAbuse >= 2);
            },
            60000);
        EXPECT_TRUE(done) << "Text1: " << ui(form).Text1->text().toStdString()
                          << ", abusive answers: " << server.abused();
        EXPECT_GT(handledWhileAbused, 0) << "the window never answered during an abusive answer";
        EXPECT_LT(peak - before, 64 * 1024) << "KiB taken while the server talked";
        if (!c.refreshes) {
            EXPECT_EQ(ui(form).List1->count(), 0);
        }
    }
    std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(
    Abuses, HostileSchedulerTest,
    ::testing::Values(
        Case{Abuse::EndlessList, "EndlessList", emptyListText(false), false},
        Case{Abuse::HugeAttribute, "HugeAttribute", emptyListText(false), false},
        Case{Abuse::EndlessJobs, "EndlessJobs",
             QStringLiteral(" > EnumJobs Failed on second call! <  Error = ") + unreachableError,
             true},
        Case{Abuse::EndlessNotifications, "EndlessNotifications",
             QStringLiteral("Etat de l'imprimante"), true},
        Case{Abuse::Trickle, "Trickle",
             QStringLiteral("Cannot open printer , Error: ") + unreachableError, true}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
} // namespace vorlane::spoolet
