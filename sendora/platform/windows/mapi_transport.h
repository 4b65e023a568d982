// The Windows mail transport: the message handed to the default mail client through Simple MAPI.
#pragma once

#include "sendora/platform/mail_transport.h"

#include <chrono>
#include <string>

namespace vorlane::sendora {

class MapiTransport final : public MailTransport {
public:
    // library: the Simple MAPI library to load; empty, the system's own
    // mapi32.dll from the system folder, which hands the message to the
    // default mail client (never a mapi32.dll planted beside the program).
    // limit: the longest the client may take to answer.
    MapiTransport(std::wstring library, std::chrono::milliseconds limit);

    // Loads the library for this send only, then calls MAPISendMailW where it
    // has it (UTF-16 throughout), else MAPILogon, MAPISendMail and MAPILogoff
    // with the texts in the ANSI code page. No profile and no password: the
    // client's default account sends, and the client may ask for what it
    // needs in its own window; the message itself is not shown to the user.
    // One recipient per address, the subject, the body with CR LF line
    // breaks, and the attachment by its full path under its own file name.
    // The call runs on a thread of its own: past the limit the send fails
    // with MailClientTimedOut, and that thread is left to finish with its
    // own copy of the message. A missing, folder or unreadable attachment
    // fails before the library is loaded.
    bool send(const OutgoingMail& mail) override;

    SendFailure lastFailure() const override { return lastFailure_; }

private:
    std::wstring library_;
    std::chrono::milliseconds limit_;
    SendFailure lastFailure_ = SendFailure::Unexplained;
};

} // namespace vorlane::sendora
