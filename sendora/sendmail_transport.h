// The real mail transport: the message piped to the system's sendmail interface.
#pragma once

#include "sendora/mail_transport.h"

#include <QString>
#include <chrono>

namespace vorlane::sendora {

class SendmailTransport final : public MailTransport {
public:
    // program: the sendmail-compatible program (a path, or a name looked up
    // on PATH). limit: the longest the whole hand-over may take; past it the
    // program is killed and the send fails.
    SendmailTransport(QString program, std::chrono::milliseconds limit);

    // Starts `program -i -- addr...` directly (no shell) and streams the
    // message into its standard input. Success is exit status 0 within the
    // limit; a missing or unreadable attachment fails before anything starts.
    bool send(const OutgoingMail& mail) override;

    // Missing when the program is not at its path (or, for a bare name, on
    // PATH); NotExecutable when what is there is not a file that may run.
    MailServiceState state() const override;

private:
    QString program_;
    std::chrono::milliseconds limit_;
};

} // namespace vorlane::sendora
