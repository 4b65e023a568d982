// Which printer conditions stop it, when a stop is told, and what is told.
#include "spoolet/rules/status_flags.h"
#include "spoolet/rules/stop_notice.h"

#include <gtest/gtest.h>

namespace vorlane::spoolet {
namespace {

using namespace printer_status;

TEST(StopNotice, WhatStopsThePrinterAndWhatDoesNot) {
    for (const std::uint32_t flags : {PAUSED, ERROR, PAPER_JAM, PAPER_OUT, NO_TONER, DOOR_OPEN,
                                      OFFLINE, NOT_AVAILABLE, OUTPUT_BIN_FULL, PRINTING | PAUSED})
        EXPECT_TRUE(printerStopped(flags)) << flags;
    for (const std::uint32_t flags : {0u, PRINTING, BUSY, PROCESSING, TONER_LOW, WARMING_UP})
        EXPECT_FALSE(printerStopped(flags)) << flags;
}

TEST(StopNotice, OnlyTheStepFromWorkingToStoppedOfTheSamePrinterIsTold) {
    const QString a = QStringLiteral("Alpha"), b = QStringLiteral("Beta");
    const struct {
        const char* what;
        std::optional<PrinterCondition> before;
        PrinterCondition now;
        bool told;
    } cases[] = {
        {"start-up, stopped", std::nullopt, {a, PAUSED}, false},
        {"idle to paused", PrinterCondition{a, 0}, {a, PAUSED}, true},
        {"printing to jammed", PrinterCondition{a, PRINTING}, {a, PRINTING | PAPER_JAM}, true},
        {"toner low to no toner", PrinterCondition{a, TONER_LOW}, {a, NO_TONER}, true},
        {"stays paused", PrinterCondition{a, PAUSED}, {a, PAUSED}, false},
        {"paused, then paper out too", PrinterCondition{a, PAUSED}, {a, PAUSED | PAPER_OUT}, false},
        {"paused to idle", PrinterCondition{a, PAUSED}, {a, 0}, false},
        {"idle to printing", PrinterCondition{a, 0}, {a, PRINTING}, false},
        {"another default printer, stopped", PrinterCondition{a, 0}, {b, OFFLINE}, false},
        // Flags that only warnings gave leave the printer printing.
        {"idle to a tray empty", PrinterCondition{a, 0}, {a, PAPER_OUT, PAPER_OUT}, false},
        {"a warning to the same error",
         PrinterCondition{a, DOOR_OPEN, DOOR_OPEN},
         {a, DOOR_OPEN},
         true},
        {"a warning, then paused",
         PrinterCondition{a, OFFLINE, OFFLINE},
         {a, PAUSED | OFFLINE, OFFLINE},
         true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(stopNotice(c.before, c.now), c.told) << c.what;
}

TEST(StopNotice, TheNoticeHoldsTheNameAndTheStatusLine) {
    const Notice paused = stopNoticeTexts({QStringLiteral("Alpha"), PAUSED | OFFLINE});
    EXPECT_EQ(paused.title, QStringLiteral("Alpha"));
    EXPECT_EQ(paused.text, QStringLiteral("Printer Status = hors Ligne  Pause"));
    EXPECT_EQ(stopNoticeTexts({QStringLiteral("B"), DOOR_OPEN}).text,
              QStringLiteral("Printer Status = Porte de L'imprimante Ouverte"));
}

} // namespace
} // namespace vorlane::spoolet
