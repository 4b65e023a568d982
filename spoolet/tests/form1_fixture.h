// Form1 on fake seams, as the window tests build it.
#pragma once

#include "common/fakes/manual_call_queue.h"
#include "spoolet/fakes/fake_profile_store.h"
#include "spoolet/fakes/fake_spooler.h"
#include "spoolet/fakes/fake_tray_icon.h"
#include "spoolet/fakes/fake_url_opener.h"
#include "spoolet/ui/form1.h"

#include <gtest/gtest.h>
#include <memory>

namespace vorlane::spoolet {

// Two printers with usable values; calls run at once on the test's thread.
class Form1Fixture : public ::testing::Test {
protected:
    Form1Fixture() {
        profile.addPrinter(QStringLiteral("A"), QStringLiteral("drvA,portA,15,45"));
        profile.addPrinter(QStringLiteral("B"), QStringLiteral("driver,port,15,45"));
    }

    std::unique_ptr<Form1> make() {
        return std::make_unique<Form1>(profile, spooler, tray, opener, calls);
    }

    fakes::FakeProfileStore profile;
    fakes::FakeSpooler spooler;
    fakes::FakeTrayIcon tray;
    fakes::FakeUrlOpener opener;
    vorlane::fakes::ManualCallQueue calls;
};

} // namespace vorlane::spoolet
