// The monitor as a screen reader hears it: the program runs on X with an
// accessibility bus beside a private session bus (its own main() sets them up
// before the QApplication), and the accessibility events it sends are recorded.
#include "spoolet/tests/controls.h"
#include "spoolet/tests/form1_fixture.h"
#include "testing/accessibility_bus.h"
#include "testing/session_bus.h"
#include "testing/x_display.h"

#include <QAccessible>
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>
#include <vector>

namespace vorlane::spoolet {
namespace {

// Why the screen reader's desktop could not be set up; empty when it was.
std::string notReady;

// The accessibility events sent while recording.
std::vector<std::pair<QObject*, QAccessible::Event>> recorded;

void record(QAccessibleEvent* event) {
    recorded.emplace_back(event->object(), event->type());
}

class ScreenReaderTest : public Form1Fixture {
protected:
    void SetUp() override {
        if (!notReady.empty())
            GTEST_SKIP() << notReady;
        ASSERT_TRUE(QTest::qWaitFor([] { return QAccessible::isActive(); }, 15000))
            << "the program did not reach the accessibility bus";
        recorded.clear();
        QAccessible::installUpdateHandler(&record);
    }
    void TearDown() override { QAccessible::installUpdateHandler(nullptr); }
};

TEST_F(ScreenReaderTest, ATickWhoseTextsDoNotChangeSendsNothingAboutTheBoxes) {
    const auto form = make();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    PrinterRecord alpha;
    alpha.name = QStringLiteral("Alpha");
    spooler.printerAnswer = alpha;
    spooler.jobsAnswer = std::vector<JobRecord>{{5, 1, 0x8, std::nullopt}};
    const auto controls = ui(*form);
    const auto aboutTheBoxes = [&] {
        int count = 0;
        for (const auto& [object, type] : recorded)
            if (object == controls.Text1 || object == controls.Text2 || object == controls.Text3)
                ++count;
        return count;
    };

    recorded.clear();
    form->Timer1_Timer();
    EXPECT_GT(aboutTheBoxes(), 0) << "the first texts are announced";

    // The scheduler reports an event; the texts are read again and come out the same.
    spooler.events.push_back(PrinterEvents::Arrived);
    recorded.clear();
    form->Timer1_Timer();
    EXPECT_EQ(spooler.asked.size(), 2u) << "the second tick did read the printer";
    EXPECT_EQ(aboutTheBoxes(), 0) << "unchanged texts are not sent again";

    // A change is announced.
    spooler.jobsAnswer = std::vector<JobRecord>{};
    spooler.events.push_back(PrinterEvents::Arrived);
    recorded.clear();
    form->Timer1_Timer();
    EXPECT_GT(aboutTheBoxes(), 0);
}

TEST_F(ScreenReaderTest, ANewPrinterStateIsToldThroughTheStatusBoxsDescription) {
    const auto form = make();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    PrinterRecord alpha;
    alpha.name = QStringLiteral("Alpha");
    spooler.printerAnswer = alpha;
    spooler.jobsAnswer = std::vector<JobRecord>{};
    const auto controls = ui(*form);
    const auto descriptionChanges = [&] {
        int count = 0;
        for (const auto& [object, type] : recorded)
            count += object == controls.Text2 && type == QAccessible::DescriptionChanged;
        return count;
    };
    form->Timer1_Timer();
    const QString ready = controls.Text2->accessibleDescription();
    EXPECT_FALSE(ready.isEmpty());

    // Paused: the new state is what the box now describes, and that is sent.
    alpha.status = 0x1;
    spooler.printerAnswer = alpha;
    spooler.events.push_back(PrinterEvents::Arrived);
    recorded.clear();
    form->Timer1_Timer();
    EXPECT_EQ(descriptionChanges(), 1);
    EXPECT_EQ(controls.Text2->accessibleDescription(), QStringLiteral("Printer Status = Pause"));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(controls.Text2);
    EXPECT_EQ(accessible->text(QAccessible::Description), QStringLiteral("Printer Status = Pause"));

    // A job that comes changes the jobs, not the state: nothing more is told.
    spooler.jobsAnswer = std::vector<JobRecord>{{7, 1, 0, std::nullopt}};
    spooler.events.push_back(PrinterEvents::Arrived);
    recorded.clear();
    form->Timer1_Timer();
    EXPECT_EQ(descriptionChanges(), 0);
}

} // namespace
} // namespace vorlane::spoolet

int main(int argc, char** argv) {
    using namespace vorlane::testing;
    ::testing::InitGoogleTest(&argc, argv);
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    leaveSessionBuses();

    std::unique_ptr<XvfbServer> x;
    std::unique_ptr<SessionBus> session;
    std::unique_ptr<AccessibilityBus> accessibility;
    auto& notReady = vorlane::spoolet::notReady;
    if (GTEST_FLAG_GET(list_tests)) {
        notReady = "only listing";
    } else if (!findOnPath("Xvfb") || !SessionBus::installed()) {
        notReady = "the screen-reader tests need Xvfb and dbus-daemon";
    } else {
        try {
            x = std::make_unique<XvfbServer>();
            session = std::make_unique<SessionBus>();
            accessibility = std::make_unique<AccessibilityBus>(*session);
        } catch (const std::exception& e) {
            notReady = std::string("no screen reader's desktop: ") + e.what();
        }
    }
    if (notReady.empty()) {
        qputenv("DISPLAY", QByteArray::fromStdString(x->display()));
        qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArray::fromStdString(session->address()));
        qputenv("QT_QPA_PLATFORM", "xcb");
    } else {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    int status = 0;
    {
        QApplication app(argc, argv);
        status = RUN_ALL_TESTS();
    }
    // Nothing that follows may reach the buses that are about to go.
    leaveSessionBuses();
    return status;
}
