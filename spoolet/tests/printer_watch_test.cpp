// The watch against a scripted spooler: what each refresh asks, and when it reads.
#include "spoolet/fakes/fake_spooler.h"
#include "spoolet/rules/printer_watch.h"

#include <gtest/gtest.h>

namespace vorlane::spoolet {
namespace {

// How many times the printer and its jobs were read.
std::size_t reads(const fakes::FakeSpooler& spooler) {
    EXPECT_EQ(spooler.asked.size(), spooler.jobsAsked.size());
    return spooler.asked.size();
}

TEST(PrinterWatch, ReadsOnlyAtTheStartAndAfterEvents) {
    fakes::FakeSpooler spooler;
    PrinterWatch watch(spooler);
    const auto first = watch.refresh();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->result, QStringLiteral("Etat de l'imprimante"));
    EXPECT_EQ(spooler.watched, std::vector<QString>{QStringLiteral("Alpha")})
        << "watched before the first read";
    EXPECT_EQ(reads(spooler), 1u);

    // Nothing happened: the default printer and the events are asked, nothing is read.
    for (int i = 0; i < 20; ++i)
        EXPECT_FALSE(watch.refresh());
    EXPECT_EQ(reads(spooler), 1u);
    EXPECT_EQ(spooler.defaultCalls, 21);
    EXPECT_EQ(spooler.eventQuestions, 20);
    EXPECT_EQ(spooler.watched.size(), 1u);

    spooler.events = {PrinterEvents::Arrived};
    spooler.jobsAnswer = std::vector<JobRecord>{{3, 1, 0, std::nullopt}};
    const auto changed = watch.refresh();
    ASSERT_TRUE(changed);
    EXPECT_TRUE(changed->JobStr.startsWith(QStringLiteral("Job ID = 3")));
    EXPECT_EQ(reads(spooler), 2u);
    EXPECT_FALSE(watch.refresh());

    watch.stop();
    EXPECT_EQ(spooler.unwatches, 1);
    watch.stop();
    EXPECT_EQ(spooler.unwatches, 1) << "nothing left to end";
}

TEST(PrinterWatch, ALostWatchIsSetUpAgainAndTheTextsReadAnew) {
    fakes::FakeSpooler spooler;
    PrinterWatch watch(spooler);
    ASSERT_TRUE(watch.refresh());
    spooler.events = {PrinterEvents::Lost};
    EXPECT_TRUE(watch.refresh());
    EXPECT_EQ(spooler.watched.size(), 2u);
    EXPECT_EQ(reads(spooler), 2u);
    EXPECT_FALSE(watch.refresh());
}

TEST(PrinterWatch, WhereWatchesAreRefusedEveryRefreshReadsAndAsksAgain) {
    fakes::FakeSpooler spooler;
    spooler.acceptsWatch = false;
    PrinterWatch watch(spooler);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(watch.refresh());
    EXPECT_EQ(reads(spooler), 3u);
    EXPECT_EQ(spooler.watched.size(), 3u);
    EXPECT_EQ(spooler.eventQuestions, 0);

    // Accepted at last: quiet from then on.
    spooler.acceptsWatch = true;
    EXPECT_TRUE(watch.refresh());
    EXPECT_FALSE(watch.refresh());
    EXPECT_EQ(reads(spooler), 4u);
}

TEST(PrinterWatch, AnotherDefaultPrinterMovesTheWatch) {
    fakes::FakeSpooler spooler;
    PrinterWatch watch(spooler);
    ASSERT_TRUE(watch.refresh());
    spooler.current = {QStringLiteral("Beta"), std::nullopt};
    const auto moved = watch.refresh();
    ASSERT_TRUE(moved);
    EXPECT_EQ(spooler.watched,
              (std::vector<QString>{QStringLiteral("Alpha"), QStringLiteral("Beta")}));
    EXPECT_EQ(spooler.asked.back(), QStringLiteral("Beta"));
    EXPECT_FALSE(watch.refresh());
}

TEST(PrinterWatch, FailuresAndMissingDefaultsAreShownAnewEachTime) {
    fakes::FakeSpooler spooler;
    PrinterWatch watch(spooler);
    ASSERT_TRUE(watch.refresh());

    // The scheduler gone: its error shows, and nothing is watched or read.
    spooler.current = {QStringLiteral("Alpha"), 1282};
    for (int i = 0; i < 2; ++i) {
        const auto gone = watch.refresh();
        ASSERT_TRUE(gone);
        EXPECT_EQ(gone->result, QStringLiteral("Cannot open printer Alpha, Error: 1282"));
    }
    EXPECT_EQ(reads(spooler), 1u);

    // Back, with its events lost: watched again and read.
    spooler.current = {QStringLiteral("Alpha"), std::nullopt};
    spooler.events = {PrinterEvents::Lost};
    ASSERT_TRUE(watch.refresh());
    EXPECT_EQ(spooler.watched.size(), 2u);

    // A read that failed is tried again at the next refresh, events or not.
    spooler.events = {PrinterEvents::Arrived};
    spooler.jobsAnswer = SpoolerFailure{SpoolerStep::Query, 1283};
    ASSERT_TRUE(watch.refresh());
    spooler.jobsAnswer = std::vector<JobRecord>{};
    const auto again = watch.refresh();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->result, QStringLiteral("Etat de l'imprimante"));
    EXPECT_FALSE(watch.refresh());

    // No default at all.
    spooler.current = {};
    EXPECT_TRUE(watch.refresh());
    EXPECT_TRUE(watch.refresh());
}

} // namespace
} // namespace vorlane::spoolet
