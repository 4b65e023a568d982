// The window in front of a scheduler that trickles its answers: it keeps
// answering its events, and the error line shows once the calls give up.
#include "common/thread_call_queue.h"
#include "spoolet/fakes/fake_tray_icon.h"
#include "spoolet/fakes/fake_url_opener.h"
#include "spoolet/platform/cups_profile_store.h"
#include "spoolet/platform/cups_spooler.h"
#include "spoolet/tests/controls.h"
#include "spoolet/tests/trickling_scheduler.h"
#include "spoolet/ui/form1.h"
#include "testing/scoped_environment.h"

#include <QTest>
#include <QTimer>
#include <cups/cups.h>
#include <filesystem>
#include <gtest/gtest.h>

namespace vorlane::spoolet {
namespace {

TEST(SlowScheduler, TheWindowAnswersThroughoutAndShowsTheErrorLine) {
    char pattern[] = "/tmp/vorlane-trickle-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    const std::string socketPath = folder + "/cups.sock";
    std::filesystem::create_directories(folder + "/home");
    {
        TricklingScheduler trickler(socketPath);
        // Read by libcups on the call queue's thread, which starts below.
        vorlane::testing::ScopedEnvironment environment(
            {"CUPS_SERVER=" + socketPath, "CUPS_SERVERROOT=" + folder, "HOME=" + folder + "/home"},
            {"LPDEST", "PRINTER"});
        CupsProfileStore profile;
        CupsSpooler spooler;
        fakes::FakeTrayIcon tray;
        fakes::FakeUrlOpener opener;
        ThreadCallQueue calls;
        Form1 form(profile, spooler, tray, opener, calls);
        form.show();
        form.Timer1_Timer();

        // While a call is stuck in the trickle, the window handles event after event.
        ASSERT_TRUE(QTest::qWaitFor([&] { return trickler.trickling() > 0; }, 20000));
        for (int i = 0; i < 5; ++i) {
            bool handled = false;
            QTimer::singleShot(0, &form, [&] { handled = true; });
            ASSERT_TRUE(QTest::qWaitFor([&] { return handled; }, 20000));
            form.repaint();
        }
        EXPECT_GT(trickler.trickling(), 0) << "still answering slowly: the events did not wait";
        EXPECT_EQ(ui(form).Text1->text(), QString()) << "the refresh is still out";

        // The calls give up at their deadline and the unreachable line shows.
        const QString unreachable = QStringLiteral("Cannot open printer , Error: %1")
                                        .arg(IPP_STATUS_ERROR_SERVICE_UNAVAILABLE);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                if (ui(form).Text1->text() != unreachable)
                    form.Timer1_Timer();
                return ui(form).Text1->text() == unreachable;
            },
            60000))
            << ui(form).Text1->text().toStdString();
        EXPECT_EQ(ui(form).List1->count(), 0);
    }
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace vorlane::spoolet
