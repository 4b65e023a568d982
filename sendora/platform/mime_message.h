// Building the MIME message that goes to the sendmail interface.
#pragma once

#include "sendora/platform/gobject_ptr.h"
#include "sendora/rules/outgoing_mail.h"

#include <gmime/gmime.h>

namespace vorlane::sendora {

// Initialises GMime once for the process.
void ensureGMime();

// The message for `mail`: MIME-Version, Date, Message-ID, To, Subject (RFC
// 2047 when not plain ASCII) and a UTF-8 text body; with an attachment,
// multipart/mixed with the file base64-encoded. The attachment's content is
// read from `attachment` (the message takes a reference) only when the
// message is written, so the file is never held in memory. Its name in the
// message is `mail.attachmentPath`'s base name, encoded in both parameters
// that carry it. Each address of To is a mailbox of its own, quoted where
// RFC 5322 needs it.
GObjectPtr<GMimeMessage> buildMimeMessage(const OutgoingMail& mail, GMimeStream* attachment);

} // namespace vorlane::sendora
