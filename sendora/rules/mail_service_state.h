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
};

} // namespace vorlane::sendora
