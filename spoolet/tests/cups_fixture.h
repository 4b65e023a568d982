// The suite's private cupsd and the CUPS-backed seams, shared by the CUPS test files.
#pragma once

#include "common/thread_call_queue.h"
#include "spoolet/fakes/counting_spooler.h"
#include "spoolet/fakes/fake_profile_store.h"
#include "spoolet/fakes/fake_tray_icon.h"
#include "spoolet/fakes/fake_url_opener.h"
#include "spoolet/platform/cups_profile_store.h"
#include "spoolet/platform/cups_spooler.h"
#include "spoolet/tests/controls.h"
#include "spoolet/ui/form1.h"
#include "testing/cups_scheduler.h"
#include "testing/scoped_environment.h"
#include "testing/session_bus.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <cups/cups.h>
#include <filesystem>
#include <gtest/gtest.h>

namespace vorlane::spoolet {

using vorlane::testing::CupsScheduler;
using vorlane::testing::ScopedEnvironment;
using vorlane::testing::SessionBus;

// One scheduler for the suite: libcups reads CUPS_SERVERROOT and HOME once
// per thread, so they are set before the first libcups call and kept.
class CupsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!CupsScheduler::installed())
            return;
        // A bus of the suite's own for the scheduler's D-Bus notifier, which
        // runs as the scheduler's user.
        if (SessionBus::installed())
            systemBus = new SessionBus(SessionBus::Options{.anyUser = true});
        scheduler = new CupsScheduler(systemBus ? systemBus->address() : std::string());
        environment =
            new ScopedEnvironment(scheduler->clientEnvironment(), scheduler->unsetEnvironment());
        cupsSetServer(nullptr); // forget any server libcups has seen
        scheduler->addQueue("Alpha");
        scheduler->addQueue("Beta");
        scheduler->disable("Beta");
        scheduler->queueJob("Beta", "hello\n");
        scheduler->queueJob("Beta", "again\n", "Deux");
    }

    static void TearDownTestSuite() {
        delete environment;
        environment = nullptr;
        delete scheduler;
        scheduler = nullptr;
        delete systemBus;
        systemBus = nullptr;
        cupsSetServer(nullptr);
    }

    void SetUp() override {
        if (!scheduler)
            GTEST_SKIP() << "cupsd is not installed";
        scheduler->start(); // a test that stopped it may have failed half-way
    }

    // No user default: the lpoptions files are where libcups looks for one.
    void forgetDefault() {
        std::filesystem::remove(scheduler->home() + "/.cups/lpoptions");
        std::filesystem::remove(scheduler->folder() + "/lpoptions");
    }

    // Form1 on the real profile and spooler, its calls on a thread of their own.
    std::unique_ptr<Form1> makeForm() {
        auto form = std::make_unique<Form1>(profile, counted, tray, opener, calls);
        settle();
        return form;
    }

    // Lets every call posted so far, and the calls their results post, come back.
    void settle() {
        for (int round = 0; round < 3; ++round) {
            calls.waitIdle();
            QCoreApplication::processEvents();
        }
    }

    // One refresh, driven by hand, once it has come back.
    static void refresh(Form1& form) {
        QSignalSpy back(&form, &Form1::refreshed);
        form.Timer1_Timer();
        ASSERT_TRUE(back.wait(20000)) << "no refresh came back";
    }

    // A choice in the list, once its write has been made.
    void choose(Form1& form, const QString& name) {
        const auto items = ui(form).List1->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << name.toStdString();
        ui(form).List1->setCurrentItem(items.front());
        form.List1_Click();
        settle();
    }

    // The job blocks of pending jobs, as Text3 shows them.
    static QString blocksFor(const std::vector<int>& ids) {
        QString text;
        for (int id : ids)
            text += QStringLiteral("Job ID = %1\nTotal Pages = 0\nPrêt!  \n\n").arg(id);
        return text;
    }

    static inline CupsScheduler* scheduler = nullptr;
    static inline SessionBus* systemBus = nullptr; // the notifier's: null without dbus-daemon
    static inline ScopedEnvironment* environment = nullptr;

    CupsProfileStore profile;
    CupsSpooler spooler;
    fakes::CountingSpooler counted{spooler};
    ThreadCallQueue calls;
    fakes::FakeTrayIcon tray;
    fakes::FakeUrlOpener opener;
};

} // namespace vorlane::spoolet
