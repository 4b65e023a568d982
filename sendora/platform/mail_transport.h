// The mail-transport seam: hands one message to the system's mail service.
#pragma once

#include "sendora/rules/mail_service_state.h"
#include "sendora/rules/outgoing_mail.h"

namespace vorlane::sendora {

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

    // Asked after a failed send, on the same thread: what in that message
    // kept it from going out, when the transport can tell.
    virtual SendFailure lastFailure() const { return SendFailure::Unexplained; }
};

} // namespace vorlane::sendora
