// Why a send failed, as far as the window can name it on the error box.
#pragma once

namespace vorlane::sendora {

// Whether the mail service can be started at all.
enum class MailServiceState {
    Present,
    Missing,       // no mail program at the configured place or on PATH
    NotExecutable, // it is there but cannot be started
};

// What in the message itself kept it from going out.
enum class SendFailure {
    Unexplained,          // the service refused it, or a cause the window does not name
    AttachmentMissing,    // nothing at the attachment's path
    AttachmentIsFolder,   // a folder
    AttachmentNotAFile,   // a device, a FIFO or a socket
    AttachmentUnreadable, // there, but it cannot be opened or read
    AttachmentChanged,    // it grew or shrank while the message was being written
    SubjectHoldsNul,      // a NUL, which no header can carry
    MailModuleMissing,    // the program's own mail module could not be loaded
    // The causes that the system's mail client gives (Windows):
    MailSystemMissing,              // the system's mail library cannot be loaded
    MailSystemIncomplete,           // it lacks the calls that send a message
    NoMailClient,                   // no default mail client takes messages this way
    MailClientTimedOut,             // the client did not answer in time; it may still send
    UserAborted,                    // the user cancelled in the client's own window
    LogonFailed,                    // the client could not open its default account
    TooManyRecipients,              // more recipients than the client takes
    RecipientRefused,               // a recipient the client does not know or accept
    AttachmentTooLarge,             // larger than the client takes
    MessageTooLarge,                // the text is longer than the client takes
    TextNotRepresentable,           // a character the client's code page has not
    AttachmentNameNotRepresentable, // the same, in the attachment's name
    MailClientOutOfSpace,           // the client lacks disk space or memory
    NetworkFailed,                  // the client could not reach its mail server
    MailClientFailed,               // the client failed without naming a cause
};

} // namespace vorlane::sendora
