// Scheduler states and reasons onto status flags; ports and names in profile values.
#include "spoolet/rules/cups_mapping.h"
#include "spoolet/rules/status_flags.h"

#include <gtest/gtest.h>

namespace vorlane::spoolet {
namespace {

namespace ps = printer_status;
namespace js = job_status;

TEST(CupsMapping, PrinterStatesAndReasons) {
    struct Case {
        QString state;
        QStringList reasons;
        std::uint32_t flags;
    };
    const std::vector<Case> cases{
        {QStringLiteral("idle"), {QStringLiteral("none")}, 0},
        {QStringLiteral("processing"), {}, ps::PRINTING},
        {QStringLiteral("stopped"), {QStringLiteral("paused")}, ps::PAUSED},
        {QStringLiteral("idle"), {QStringLiteral("media-empty-error")}, ps::PAPER_OUT},
        {QStringLiteral("idle"), {QStringLiteral("media-needed-warning")}, ps::PAPER_OUT},
        {QStringLiteral("idle"), {QStringLiteral("media-jam-error")}, ps::PAPER_JAM},
        {QStringLiteral("idle"), {QStringLiteral("toner-empty")}, ps::NO_TONER},
        {QStringLiteral("idle"), {QStringLiteral("marker-supply-empty-error")}, ps::NO_TONER},
        {QStringLiteral("idle"), {QStringLiteral("toner-low-report")}, ps::TONER_LOW},
        {QStringLiteral("idle"), {QStringLiteral("marker-supply-low-warning")}, ps::TONER_LOW},
        {QStringLiteral("idle"), {QStringLiteral("door-open")}, ps::DOOR_OPEN},
        {QStringLiteral("idle"), {QStringLiteral("cover-open-warning")}, ps::DOOR_OPEN},
        {QStringLiteral("idle"), {QStringLiteral("offline-report")}, ps::OFFLINE},
        {QStringLiteral("idle"), {QStringLiteral("output-area-full")}, ps::OUTPUT_BIN_FULL},
        {QStringLiteral("idle"), {QStringLiteral("shutdown")}, ps::NOT_AVAILABLE},
        {QStringLiteral("idle"), {QStringLiteral("cups-missing-filter-error")}, ps::ERROR},
        {QStringLiteral("idle"), {QStringLiteral("some-vendor-warning")}, 0},
        {QStringLiteral("stopped"),
         {QStringLiteral("paused"), QStringLiteral("offline-report"), QStringLiteral("x-error")},
         ps::PAUSED | ps::OFFLINE | ps::ERROR},
        {QString(), {}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(printerStatusFlags(c.state, c.reasons), c.flags)
            << c.state.toStdString() << " " << c.reasons.join(u',').toStdString();
}

TEST(CupsMapping, FlagsThatOnlyWarningsAndReportsGive) {
    struct Case {
        QString state;
        QStringList reasons;
        std::uint32_t warnings;
    };
    const QString idle = QStringLiteral("idle");
    const std::vector<Case> cases{
        {idle, {QStringLiteral("media-empty-warning")}, ps::PAPER_OUT},
        {idle, {QStringLiteral("cover-open-warning")}, ps::DOOR_OPEN},
        {idle, {QStringLiteral("offline-report")}, ps::OFFLINE},
        {idle, {QStringLiteral("toner-low-report")}, ps::TONER_LOW},
        {idle, {QStringLiteral("media-empty-error")}, 0},
        {idle, {QStringLiteral("media-jam")}, 0},
        {idle, {QStringLiteral("cups-missing-filter-error")}, 0},
        {idle, {QStringLiteral("some-vendor-warning")}, 0},
        // A flag that an error gives too is no mere warning.
        {idle, {QStringLiteral("media-empty-warning"), QStringLiteral("media-needed")}, 0},
        {QStringLiteral("stopped"), {QStringLiteral("paused-report")}, 0},
        {idle,
         {QStringLiteral("media-jam-error"), QStringLiteral("door-open-warning"),
          QStringLiteral("marker-supply-low-warning")},
         ps::DOOR_OPEN | ps::TONER_LOW},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(printerWarningFlags(c.state, c.reasons), c.warnings)
            << c.state.toStdString() << " " << c.reasons.join(u',').toStdString();
        // The window shows them all the same.
        EXPECT_EQ(printerStatusFlags(c.state, c.reasons) & c.warnings, c.warnings);
    }
}

TEST(CupsMapping, JobStatesAndReasons) {
    struct Case {
        QString state;
        QStringList reasons;
        std::uint32_t flags;
    };
    const std::vector<Case> cases{
        {QStringLiteral("pending"), {QStringLiteral("job-queued")}, 0},
        {QStringLiteral("pending-held"), {QStringLiteral("job-hold-until-specified")}, js::PAUSED},
        {QStringLiteral("processing"), {QStringLiteral("job-printing")}, js::PRINTING},
        {QStringLiteral("pending"), {QStringLiteral("job-incoming")}, js::SPOOLING},
        {QStringLiteral("pending"), {QStringLiteral("job-spooling")}, js::SPOOLING},
        {QStringLiteral("pending"), {QStringLiteral("printer-stopped")}, js::OFFLINE},
        {QStringLiteral("processing-stopped"), {}, js::PAUSED},
        {QStringLiteral("aborted"), {QStringLiteral("aborted-by-system")}, js::ERROR},
        {QStringLiteral("pending"), {QStringLiteral("document-format-error")}, js::ERROR},
    };
    for (const auto& c : cases)
        EXPECT_EQ(jobStatusFlags(c.state, c.reasons), c.flags)
            << c.state.toStdString() << " " << c.reasons.join(u',').toStdString();
}

TEST(CupsMapping, PortsNeverShowCredentialsAndKeepTheFieldLayout) {
    struct Case {
        QString uri, clean;
    };
    const std::vector<Case> cases{
        {QStringLiteral("file:///dev/null"), QStringLiteral("file:///dev/null")},
        {QStringLiteral("smb://user:secret@server/queue"), QStringLiteral("smb://server/queue")},
        {QStringLiteral("ipp://me@host:631/printers/x"),
         QStringLiteral("ipp://host:631/printers/x")},
        {QStringLiteral("ipp://a:p@ss@host/ipp"), QStringLiteral("ipp://host/ipp")},
        {QStringLiteral("socket://10.0.0.1:9100"), QStringLiteral("socket://10.0.0.1:9100")},
        {QStringLiteral("lpd://host/queue?user=a@b"), QStringLiteral("lpd://host/queue?user=a@b")},
        {QStringLiteral("parallel:/dev/lp0"), QStringLiteral("parallel:/dev/lp0")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(withoutCredentials(c.uri), c.clean) << c.uri.toStdString();

    EXPECT_EQ(printerPortsValue(QStringLiteral("usb://user:pw@HP/Laser,1?serial=2")),
              QStringLiteral("cups,usb://HP/Laser%2C1?serial=2,15,45"));
}

TEST(CupsMapping, DestinationFromDevice) {
    EXPECT_EQ(destinationFromDevice(QStringLiteral("Beta,cups,file:///dev/null")),
              QStringLiteral("Beta"));
    EXPECT_EQ(destinationFromDevice(QStringLiteral("Odd,Name/inst,cups,ipp://h/p")),
              QStringLiteral("Odd,Name/inst"));
    EXPECT_EQ(destinationFromDevice(QStringLiteral("one,comma")), std::nullopt);
    EXPECT_EQ(destinationFromDevice(QStringLiteral(",cups,port")), std::nullopt);
}

} // namespace
} // namespace vorlane::spoolet
