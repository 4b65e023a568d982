// The journal of a run and the undo it gives.
#include "pictarn/rules/rename_journal.h"

#include <gtest/gtest.h>

using namespace vorlane::pictarn;

namespace {

TEST(RenameJournal, KeepsWhatWasDoneAndUndoesItLastFirst) {
    const std::vector<PlannedRename> planned = {
        {"a.jpg", "1.jpg"}, {"b\xE9.jpg", "2.jpg"}, {"c.jpg", "3.jpg"}, {"d.jpg", "4.jpg"}};
    const RenameJournal journal = journalOf(
        "/p", planned,
        {RenameResult::Done, RenameResult::Done, RenameResult::AlreadyExists, RenameResult::Done});
    ASSERT_EQ(journal.done.size(), 3u);
    const std::vector<PlannedRename> undo = undoPlan(journal, "/p");
    ASSERT_EQ(undo.size(), 3u);
    EXPECT_EQ(undo[0].oldName, "4.jpg");
    EXPECT_EQ(undo[0].newName, "d.jpg");
    EXPECT_EQ(undo[1].oldName, "2.jpg");
    EXPECT_EQ(undo[1].newName, "b\xE9.jpg");
    EXPECT_EQ(undo[2].newName, "a.jpg");
    // The same folder, however it is written.
    EXPECT_EQ(undoPlan(journal, "/p/").size(), 3u);
    EXPECT_EQ(undoPlan(journalOf("/", planned, {RenameResult::Done}), "//").size(), 1u);
}

TEST(RenameJournal, NothingToUndoInAnotherFolderOrAfterAFailedRun) {
    const std::vector<PlannedRename> planned = {{"a.jpg", "1.jpg"}};
    EXPECT_TRUE(undoPlan(journalOf("/p", planned, {RenameResult::Done}), "/q").empty());
    EXPECT_TRUE(undoPlan(journalOf("/p", planned, {RenameResult::Done}), "/p/a").empty());
    EXPECT_TRUE(journalOf("/p", planned, {RenameResult::NotFound}).empty());
    EXPECT_TRUE(undoPlan(RenameJournal{}, "/p").empty());
}

} // namespace
