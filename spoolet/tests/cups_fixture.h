// The suite's private cupsd and the CUPS-backed seams, shared by the CUPS test files.
#pragma once

#include "spoolet/cups_profile_store.h"
#include "spoolet/cups_spooler.h"
#include "spoolet/fakes/fake_profile_store.h"
#include "spoolet/fakes/fake_tray_icon.h"
#include "spoolet/fakes/fake_url_opener.h"
#include "testing/cups_scheduler.h"

#include <cups/cups.h>
#include <filesystem>
#include <gtest/gtest.h>

namespace vorlane::spoolet {

using vorlane::testing::CupsScheduler;
using vorlane::testing::ScopedEnvironment;

// One scheduler for the suite: libcups reads CUPS_SERVERROOT and HOME once
// per thread, so they are set before the first libcups call and kept.
class CupsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!CupsScheduler::installed())
            return;
        scheduler = new CupsScheduler();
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

    // The job blocks of pending jobs, as Text3 shows them.
    static QString blocksFor(const std::vector<int>& ids) {
        QString text;
        for (int id : ids)
            text += QStringLiteral("Job ID = %1\nTotal Pages = 0\nPrêt!  \n\n").arg(id);
        return text;
    }

    static inline CupsScheduler* scheduler = nullptr;
    static inline ScopedEnvironment* environment = nullptr;

    CupsProfileStore profile;
    CupsSpooler spooler;
    fakes::FakeTrayIcon tray;
    fakes::FakeUrlOpener opener;
};

} // namespace vorlane::spoolet
