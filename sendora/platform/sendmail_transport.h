// The real mail transport: the message handed whole to the system's sendmail interface.
#pragma once

#include "sendora/platform/mail_transport.h"

#include <QString>
#include <chrono>

namespace vorlane::sendora {

class SendmailTransport final : public MailTransport {
public:
    // program: the sendmail-compatible program (a path, or a name looked up
    // on PATH). limit: the longest the whole hand-over may take; past it the
    // program is killed and the send fails.
    SendmailTransport(QString program, std::chrono::milliseconds limit);

    // Writes the whole message into an unnamed temporary file ($TMPDIR, else
    // /tmp; a memory file where that cannot hold one), then starts
    // `program -i -- addr...` directly (no shell, in a process group of its
    // own) with that file as its standard input: sendmail gets the whole
    // message or none, whenever this process dies. Success is exit status 0,
    // after reading the file to its end, within the limit, which covers the
    // writing too. A missing program, a missing or unreadable attachment, an
    // attachment that grows or shrinks while it is read (it is read to
    // exactly the size it had when opened), a NUL in the subject, or a
    // failed write (a full disk) fails before anything starts.
    bool send(const OutgoingMail& mail) override;

    // Missing when the program is not at its path (or, for a bare name, on
    // PATH); NotExecutable when what is there is not a file that may run.
    MailServiceState state() const override;

    // What the attachment or the subject had to do with the last failed send.
    SendFailure lastFailure() const override { return lastFailure_; }

private:
    bool sendOnce(const OutgoingMail& mail);

    QString program_;
    std::chrono::milliseconds limit_;
    SendFailure lastFailure_ = SendFailure::Unexplained;
};

} // namespace vorlane::sendora
