// What the window tells the user for each answer of the system's mail client.
#pragma once

#include "sendora/rules/mail_service_state.h"

namespace vorlane::sendora {

// The cause named on the failure box for a Simple MAPI error code (anything
// but SUCCESS_SUCCESS). Codes the client should never give for one message
// sent without a dialog, and codes of its own, count as a failure it did not
// explain.
SendFailure mapiFailure(unsigned long code);

} // namespace vorlane::sendora
