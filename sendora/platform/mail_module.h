// The entry point of the mail module (sendora-mail.so): the GMime transport,
// loaded by ModuleTransport when the first message is sent.
#pragma once

#include "sendora/platform/mail_transport.h"

#include <QString>

namespace vorlane::sendora {

// The name the module is looked up by, and the function it exports: a new
// SendmailTransport for `program` and `limitMilliseconds`, which the caller
// deletes.
inline constexpr const char* mailModuleEntry = "vorlaneSendoraCreateTransport";
using CreateTransport = MailTransport* (*)(const QString& program, long long limitMilliseconds);

// The function the loader calls before it unloads the module, once every
// transport it made is gone: GMime frees what it kept since its start.
inline constexpr const char* mailModuleExit = "vorlaneSendoraUnloadMail";
using UnloadMail = void (*)();

} // namespace vorlane::sendora
