// The mailbox fixture leaves the machine as it found it: its account is a
// system one while the test runs, and it is gone afterwards, with the mailbox
// and the lock file.
#include "testing/child_process.h"
#include "testing/local_mta.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

using namespace vorlane::testing;

TEST(LocalMailbox, RemovesTheAccountTheMailboxAndTheLockItMade) {
    if (const auto why = localMtaUnavailable())
        GTEST_SKIP() << *why;
    const std::string user = "vlmailfixture";
    ASSERT_EQ(getpwnam(user.c_str()), nullptr) << user << " exists before the test";
    const std::string lock = "/tmp/vorlane-mailbox-" + user + ".lock";
    {
        LocalMailbox box(user);
        const passwd* account = getpwnam(user.c_str());
        ASSERT_NE(account, nullptr);
        EXPECT_LT(account->pw_uid, 1000u) << "not in the system range";
        EXPECT_STREQ(account->pw_shell, "/usr/sbin/nologin");
        EXPECT_TRUE(std::filesystem::exists(lock));
        const auto r = runCommand({systemSendmail, "-i", "--", box.address()}, {},
                                  std::chrono::seconds(20), "Subject: essai\n\nbonjour\n");
        ASSERT_EQ(r.exitCode, 0) << r.err;
        ASSERT_TRUE(box.waitForMessage());
    }
    EXPECT_EQ(getpwnam(user.c_str()), nullptr) << "the account was left behind";
    EXPECT_FALSE(std::filesystem::exists("/var/mail/" + user));
    EXPECT_FALSE(std::filesystem::exists(lock));
}
