// sendora-mail.so: the one function through which the window's program gets
// the GMime transport, so that GMime and the libraries it brings are loaded
// only for a send, never for the window to map.
#include "sendora/platform/mail_module.h"

#include "sendora/platform/mime_message.h"
#include "sendora/platform/sendmail_transport.h"

#include <chrono>

extern "C" __attribute__((visibility("default"))) vorlane::sendora::MailTransport*
vorlaneSendoraCreateTransport(const QString& program, long long limitMilliseconds) {
    return new vorlane::sendora::SendmailTransport(program,
                                                   std::chrono::milliseconds(limitMilliseconds));
}

extern "C" __attribute__((visibility("default"))) void vorlaneSendoraUnloadMail() {
    vorlane::sendora::shutDownGMime();
}

// The loader looks the entry up by name; this checks that its type is the one it expects.
[[maybe_unused]] static const vorlane::sendora::CreateTransport checkedEntry =
    &vorlaneSendoraCreateTransport;
[[maybe_unused]] static const vorlane::sendora::UnloadMail checkedExit = &vorlaneSendoraUnloadMail;
