// The mail-transport seam: hands one message to the system's mail service.
#pragma once

#include "sendora/outgoing_mail.h"

namespace vorlane::sendora {

// Whether the mail service can be started at all.
enum class MailServiceState {
    Present,
    Missing,       // no mail program at the configured place or on PATH
    NotExecutable, // it is there but cannot be started
};

class MailTransport {
public:
    virtual ~MailTransport() = default;

    // True when the mail service took the message; false after any failure.
    // The message goes out under the service's own default account. Called
    // off the user-interface thread, one message at a time; it may block for
    // as long as the hand-over takes.
    virtual bool send(const OutgoingMail& mail) = 0;

    // Asked after a failed send, on the same thread, to name the cause when
    // the service is not there. A service that is always there says Present.
    virtual MailServiceState state() const { return MailServiceState::Present; }
};

} // namespace vorlane::sendora
