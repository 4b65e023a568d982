// A mail transport for tests: records every message and answers as told.
#pragma once

#include "sendora/platform/mail_transport.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace vorlane::sendora::fakes {

// While `hold` is set, each send waits until release() (at most 30 s, so that
// a window that blocks on it fails its test instead of hanging it).
class RecordingTransport final : public MailTransport {
public:
    bool send(const OutgoingMail& mail) override {
        std::unique_lock lock(mutex_);
        sent.push_back(mail);
        inside_ = true;
        changed_.wait_for(lock, std::chrono::seconds(30), [&] { return !hold; });
        inside_ = false;
        if (throws)
            throw std::runtime_error("transport broke");
        return answer;
    }
    MailServiceState state() const override { return service; }

    // True while a send waits on `hold`.
    bool inside() {
        std::lock_guard lock(mutex_);
        return inside_;
    }
    void release() {
        {
            std::lock_guard lock(mutex_);
            hold = false;
        }
        changed_.notify_all();
    }

    std::vector<OutgoingMail> sent;
    bool answer = true;
    bool throws = false; // each send throws once it has recorded its message
    bool hold = false;
    MailServiceState service = MailServiceState::Present;

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool inside_ = false;
};

} // namespace vorlane::sendora::fakes
