// A mail transport for tests: records every message and answers as told.
#pragma once

#include "sendora/platform/mail_transport.h"

#include <stdexcept>
#include <vector>

namespace vorlane::sendora::fakes {

class RecordingTransport final : public MailTransport {
public:
    bool send(const OutgoingMail& mail) override {
        sent.push_back(mail);
        if (throws)
            throw std::runtime_error("transport broke");
        return answer;
    }
    MailServiceState state() const override { return service; }
    SendFailure lastFailure() const override { return failure; }

    std::vector<OutgoingMail> sent;
    bool answer = true;
    bool throws = false; // each send throws once it has recorded its message
    MailServiceState service = MailServiceState::Present;
    SendFailure failure = SendFailure::Unexplained;
};

} // namespace vorlane::sendora::fakes
