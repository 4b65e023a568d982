// Test fixture: the local MTA (dma) that mail tests deliver through, and reading a mailbox back.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::testing {

// The machine's sendmail interface, as the mail tests start it.
inline constexpr const char* systemSendmail = "/usr/sbin/sendmail";

// Why the local MTA cannot be used by this test run (not root, dma missing,
// or its smarthost not on a closed loopback port so that mail could leave
// the machine), or nothing when it can. Tests GTEST_SKIP with the reason.
std::optional<std::string> localMtaUnavailable();

// One local user's mbox (/var/mail/<user>), owned by one test at a time: the
// user is created when missing, as a system account (no home, no login
// shell), the mailbox is emptied, and a lock keeps any other test process off
// the same user until this object goes away. Then the mailbox, the account
// (when this object created it) and the lock file are removed. Give every
// test its own user name so that tests run in parallel never read each
// other's mail.
class LocalMailbox {
public:
    explicit LocalMailbox(std::string user); // throws std::runtime_error
    LocalMailbox(const LocalMailbox&) = delete;
    LocalMailbox& operator=(const LocalMailbox&) = delete;
    ~LocalMailbox();

    const std::string& user() const { return user_; }
    // An address that dma delivers locally.
    std::string address() const { return user_ + "@localhost"; }
    std::string path() const { return "/var/mail/" + user_; }

    // Waits until `count` messages have been delivered and returns them, each
    // without its mbox "From " line; nothing at the time-out.
    std::optional<std::vector<std::string>>
    waitForMessages(std::size_t count,
                    std::chrono::milliseconds timeout = std::chrono::seconds(20));

    // The first delivered message, waited for.
    std::optional<std::string>
    waitForMessage(std::chrono::milliseconds timeout = std::chrono::seconds(20));

    // What the mailbox holds now, as messages.
    std::vector<std::string> messages() const;

private:
    void removeUser();
    void unlock();

    std::string user_;
    std::string lockPath_;
    int lockFd_ = -1;
    bool createdUser_ = false;
};

} // namespace vorlane::testing
