// An accepted address as one mailbox of the To header.
#pragma once

#include <QByteArray>
#include <QString>

namespace vorlane::sendora {

// The address written so that a mail reader parses it back to the same name
// before the "@" and the same domain: the name stays as it is when it is a
// dot-atom (UTF-8 letters count as atom characters, as RFC 6532 allows),
// else it becomes a quoted string with '"' and '\' escaped. The domain is
// what follows the last "@"; an address without one is all name.
QByteArray headerMailbox(const QString& address);

} // namespace vorlane::sendora
