// Whether the mail service can be started at all, as the window names it after a failed send.
#pragma once

namespace vorlane::sendora {

enum class MailServiceState {
    Present,
    Missing,       // no mail program at the configured place or on PATH
    NotExecutable, // it is there but cannot be started
};

} // namespace vorlane::sendora
