// The send routine of the mail window: fields in, success or failure out.
#pragma once

#include "sendora/platform/mail_transport.h"

#include <QString>

namespace vorlane::sendora {

// Hands the message to the transport. The sender is checked by the window and
// not used here: the transport's default account sends. True when the
// transport took the message, false after any failure; shows nothing.
bool EnvoiMail(MailTransport& transport, const QString& sender, const QString& recipients,
               const QString& subject, const QString& body, const QString& attachment);

} // namespace vorlane::sendora
