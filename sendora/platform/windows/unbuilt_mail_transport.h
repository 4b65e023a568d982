// The Windows build's mail transport, until one hands messages to the system's mail client.
#pragma once

#include "sendora/platform/mail_transport.h"

namespace vorlane::sendora {

// Refuses every message, so that the window shows its failure box and keeps
// what was typed: the Windows build has no way yet to hand a message over,
// and a message must never look sent when nothing took it.
class UnbuiltMailTransport final : public MailTransport {
public:
    bool send(const OutgoingMail& mail) override;
};

} // namespace vorlane::sendora
