// The Simple MAPI error codes as the causes the mail window names.
#include "sendora/platform/windows/mapi_failure.h"

#include "sendora/platform/windows/simple_mapi.h"

namespace vorlane::sendora {

SendFailure mapiFailure(unsigned long code) {
    switch (code) {
    case MAPI_USER_ABORT:
        return SendFailure::UserAborted;
    case MAPI_E_LOGON_FAILURE:
    case MAPI_E_INVALID_SESSION:
    case MAPI_E_TOO_MANY_SESSIONS:
    case MAPI_E_ACCESS_DENIED:
        return SendFailure::LogonFailed;
    case MAPI_E_DISK_FULL:
    case MAPI_E_INSUFFICIENT_MEMORY:
        return SendFailure::MailClientOutOfSpace;
    case MAPI_E_TOO_MANY_RECIPIENTS:
        return SendFailure::TooManyRecipients;
    case MAPI_E_UNKNOWN_RECIPIENT:
    case MAPI_E_AMBIGUOUS_RECIPIENT:
    case MAPI_E_BAD_RECIPTYPE:
    case MAPI_E_INVALID_RECIPS:
        return SendFailure::RecipientRefused;
    case MAPI_E_ATTACHMENT_NOT_FOUND:
        return SendFailure::AttachmentMissing;
    case MAPI_E_ATTACHMENT_OPEN_FAILURE:
        return SendFailure::AttachmentUnreadable;
    case MAPI_E_ATTACHMENT_TOO_LARGE:
        return SendFailure::AttachmentTooLarge;
    case MAPI_E_TEXT_TOO_LARGE:
        return SendFailure::MessageTooLarge;
    case MAPI_E_NETWORK_FAILURE:
        return SendFailure::NetworkFailed;
    case MAPI_E_NOT_SUPPORTED:
        return SendFailure::NoMailClient;
    case MAPI_E_UNICODE_NOT_SUPPORTED:
        return SendFailure::TextNotRepresentable;
    default:
        return SendFailure::MailClientFailed;
    }
}

} // namespace vorlane::sendora
