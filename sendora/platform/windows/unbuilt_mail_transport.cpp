// Every message refused: the Windows build has no mail hand-over yet.
#include "sendora/platform/windows/unbuilt_mail_transport.h"

namespace vorlane::sendora {

bool UnbuiltMailTransport::send(const OutgoingMail&) {
    return false;
}

} // namespace vorlane::sendora
