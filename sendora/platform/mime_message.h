// Building the MIME message that goes to the sendmail interface.
#pragma once

#include "sendora/platform/gobject_ptr.h"
#include "sendora/rules/outgoing_mail.h"

#include <gmime/gmime.h>

namespace vorlane::sendora {

// Initialises GMime once for the process.
void ensureGMime();

// Frees what GMime keeps from its start (its charset tables) when the mail
// module goes, at the end of the program: no message is built after it.
// Nothing when GMime never started.
void shutDownGMime();

// The message for `mail`: MIME-Version, Date, Message-ID, To, Subject (RFC
// 2047 when not plain ASCII) and a UTF-8 text body; with an attachment,
// multipart/mixed with the file base64-encoded. The attachment's content is
// the first `attachmentSize` bytes of `attachmentFd` (a regular file, kept
// open by the caller until the message is written), read in blocks only when
// the message is written, so the file is never held in memory; writing fails
// if the file ends before that size. Its name in the
// message is `mail.attachmentPath`'s base name, encoded in both parameters
// that carry it. Each address of To is a mailbox of its own, quoted where
// RFC 5322 needs it.
GObjectPtr<GMimeMessage> buildMimeMessage(const OutgoingMail& mail, int attachmentFd,
                                          gint64 attachmentSize);

} // namespace vorlane::sendora
