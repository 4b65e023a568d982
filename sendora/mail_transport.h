// The mail-transport seam: hands one message to the system's mail service.
#pragma once

#include "sendora/outgoing_mail.h"

namespace vorlane::sendora {

class MailTransport {
public:
    virtual ~MailTransport() = default;

    // True when the mail service took the message; false after any failure.
    // The message goes out under the service's own default account.
    virtual bool send(const OutgoingMail& mail) = 0;
};

} // namespace vorlane::sendora
