// The message handed to the default mail client: mapi32.dll loaded per send, on a thread.
#include "sendora/platform/windows/mapi_transport.h"

#include "sendora/platform/windows/mapi_failure.h"
#include "sendora/platform/windows/simple_mapi.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorlane::sendora {

namespace {

// The message as UTF-16, owned by the call for as long as the client has it.
struct Letter {
    std::vector<std::wstring> addresses;
    std::wstring subject;
    std::wstring body;
    std::wstring path; // full path; empty: no attachment
    std::wstring fileName;
};

// One send, shared by the waiting transport and the thread that calls the
// client: whichever lets go last frees it.
struct Call {
    std::wstring library;
    Letter letter;
    bool sent = false;
    SendFailure failure = SendFailure::Unexplained;
};

std::wstring wide(const QString& text) {
    return text.toStdWString();
}

// Every line break (CR LF, CR or LF) as CR LF, the form mail clients expect.
std::wstring crlfBody(const QString& body) {
    QString text = body;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return wide(text);
}

std::wstring fullPath(const std::wstring& path) {
    const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0)
        return path;
    std::wstring full(size, L'\0');
    const DWORD length = GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
    if (length == 0 || length >= size)
        return path;
    full.resize(length);
    return full;
}

std::wstring fileNameOf(const std::wstring& path) {
    const auto slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// What keeps the client from reading the attachment, found before it is
// called: clients differ in what they report, and some report nothing.
std::optional<SendFailure> attachmentFault(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        switch (GetLastError()) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_PATHNAME:
        case ERROR_INVALID_DRIVE:
            return SendFailure::AttachmentMissing;
        default:
            break; // a device has no attributes: opening it tells
        }
    } else if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        return SendFailure::AttachmentIsFolder;
    }
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return SendFailure::AttachmentUnreadable;
    const bool onDisk = GetFileType(file) == FILE_TYPE_DISK;
    CloseHandle(file);
    if (!onDisk)
        return SendFailure::AttachmentNotAFile;
    return std::nullopt;
}

ULONG sendWide(mapi::SendMailW sendMail, Letter& letter) {
    std::vector<std::wstring> smtp;
    for (const auto& address : letter.addresses)
        smtp.push_back(L"SMTP:" + address);
    std::vector<mapi::RecipDescW> recipients;
    for (std::size_t i = 0; i < smtp.size(); ++i)
        recipients.push_back({0, MAPI_TO, letter.addresses[i].data(), smtp[i].data(), 0, nullptr});
    mapi::FileDescW file{0, 0, ULONG(-1), letter.path.data(), letter.fileName.data(), nullptr};
    mapi::MessageW message{};
    message.lpszSubject = letter.subject.data();
    message.lpszNoteText = letter.body.data();
    message.nRecipCount = ULONG(recipients.size());
    message.lpRecips = recipients.data();
    if (!letter.path.empty()) {
        message.nFileCount = 1;
        message.lpFiles = &file;
    }
    return sendMail(0, 0, &message, MAPI_LOGON_UI, 0);
}

// The text in the ANSI code page, or nothing when a character has no place
// there: a '?' put in its stead would send another address, another file or
// a changed text.
std::optional<std::string> ansi(const std::wstring& text) {
    if (text.empty())
        return std::string();
    const bool utf8 = GetACP() == CP_UTF8;
    const DWORD flags = utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
    BOOL defaulted = FALSE;
    BOOL* usedDefault = utf8 ? nullptr : &defaulted;
    const int size = WideCharToMultiByte(CP_ACP, flags, text.data(), int(text.size()), nullptr, 0,
                                         nullptr, usedDefault);
    if (size <= 0 || defaulted)
        return std::nullopt;
    std::string bytes(std::size_t(size), '\0');
    WideCharToMultiByte(CP_ACP, flags, text.data(), int(text.size()), bytes.data(), size, nullptr,
                        usedDefault);
    if (defaulted)
        return std::nullopt;
    return bytes;
}

std::wstring shortPath(const std::wstring& path) {
    const DWORD size = GetShortPathNameW(path.c_str(), nullptr, 0);
    if (size == 0)
        return {};
    std::wstring result(size, L'\0');
    const DWORD length = GetShortPathNameW(path.c_str(), result.data(), size);
    if (length == 0 || length >= size)
        return {};
    result.resize(length);
    return result;
}

struct AnsiEntries {
    LPMAPILOGON logon;
    LPMAPISENDMAIL sendMail;
    LPMAPILOGOFF logoff;
};

// The older calls take the ANSI code page. An attachment whose name has no
// place there goes by its short (8.3) name where the volume keeps one; any
// other text that does not fit refuses the send.
ULONG sendAnsi(const AnsiEntries& entries, const Letter& letter, SendFailure& failure) {
    std::vector<std::string> names, smtp;
    for (const auto& address : letter.addresses) {
        auto name = ansi(address);
        if (!name) {
            failure = SendFailure::TextNotRepresentable;
            return MAPI_E_FAILURE;
        }
        smtp.push_back("SMTP:" + *name);
        names.push_back(std::move(*name));
    }
    auto subject = ansi(letter.subject);
    auto body = ansi(letter.body);
    if (!subject || !body) {
        failure = SendFailure::TextNotRepresentable;
        return MAPI_E_FAILURE;
    }
    std::optional<std::string> path, fileName;
    if (!letter.path.empty()) {
        path = ansi(letter.path);
        fileName = ansi(letter.fileName);
        if (!path || !fileName) {
            const std::wstring alias = shortPath(letter.path);
            if (!path)
                path = alias.empty() ? std::nullopt : ansi(alias);
            if (!fileName)
                fileName = alias.empty() ? std::nullopt : ansi(fileNameOf(alias));
        }
        if (!path || !fileName) {
            failure = SendFailure::AttachmentNameNotRepresentable;
            return MAPI_E_FAILURE;
        }
    }
    std::vector<MapiRecipDesc> recipients;
    for (std::size_t i = 0; i < names.size(); ++i)
        recipients.push_back({0, MAPI_TO, names[i].data(), smtp[i].data(), 0, nullptr});
    MapiFileDesc file{};
    file.nPosition = ULONG(-1);
    MapiMessage message{};
    message.lpszSubject = subject->data();
    message.lpszNoteText = body->data();
    message.nRecipCount = ULONG(recipients.size());
    message.lpRecips = recipients.data();
    if (path) {
        file.lpszPathName = path->data();
        file.lpszFileName = fileName->data();
        message.nFileCount = 1;
        message.lpFiles = &file;
    }
    LHANDLE session = 0;
    const ULONG logon = entries.logon(0, nullptr, nullptr, MAPI_LOGON_UI, 0, &session);
    if (logon != SUCCESS_SUCCESS)
        return logon;
    const ULONG sent = entries.sendMail(session, 0, &message, 0, 0);
    entries.logoff(session, 0, 0, 0);
    return sent;
}

template <typename F> F entry(HMODULE library, const char* name) {
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

void callClient(Call& call) {
    HMODULE library = call.library.empty()
                          ? LoadLibraryExW(L"mapi32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)
                          : LoadLibraryExW(call.library.c_str(), nullptr, 0);
    if (!library) {
        call.failure = SendFailure::MailSystemMissing;
        return;
    }
    const auto sendMailW = entry<mapi::SendMailW>(library, "MAPISendMailW");
    const AnsiEntries ansiEntries{entry<LPMAPILOGON>(library, "MAPILogon"),
                                  entry<LPMAPISENDMAIL>(library, "MAPISendMail"),
                                  entry<LPMAPILOGOFF>(library, "MAPILogoff")};
    const bool hasAnsi = ansiEntries.logon && ansiEntries.sendMail && ansiEntries.logoff;
    std::optional<ULONG> answer;
    if (sendMailW)
        answer = sendWide(sendMailW, call.letter);
    // A client that takes the UTF-16 call but not its texts may still take the old one.
    if (hasAnsi && (!answer || *answer == MAPI_E_UNICODE_NOT_SUPPORTED))
        answer = sendAnsi(ansiEntries, call.letter, call.failure);
    FreeLibrary(library);
    if (!answer) {
        call.failure = SendFailure::MailSystemIncomplete;
        return;
    }
    call.sent = *answer == SUCCESS_SUCCESS;
    if (!call.sent && call.failure == SendFailure::Unexplained)
        call.failure = mapiFailure(*answer);
}

DWORD WINAPI runCall(void* parameter) {
    const std::unique_ptr<std::shared_ptr<Call>> handed(
        static_cast<std::shared_ptr<Call>*>(parameter));
    Call& call = **handed;
    // A missing library is a cause on the window's box, never a system dialog.
    SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, nullptr);
    try {
        callClient(call);
    } catch (...) {
        call.sent = false;
        call.failure = SendFailure::MailClientFailed;
    }
    return 0;
}

} // namespace

MapiTransport::MapiTransport(std::wstring library, std::chrono::milliseconds limit)
    : library_(std::move(library)), limit_(limit) {}

bool MapiTransport::send(const OutgoingMail& mail) {
    lastFailure_ = SendFailure::Unexplained;
    // The client takes C strings: a NUL would cut the subject short unseen.
    if (mail.subject.contains(QChar(u'\0'))) {
        lastFailure_ = SendFailure::SubjectHoldsNul;
        return false;
    }
    auto call = std::make_shared<Call>();
    call->library = library_;
    Letter& letter = call->letter;
    for (const QString& address : mail.addresses)
        letter.addresses.push_back(wide(address));
    letter.subject = wide(mail.subject);
    letter.body = crlfBody(mail.body);
    if (!mail.attachmentPath.isEmpty()) {
        letter.path = fullPath(wide(mail.attachmentPath));
        if (const auto fault = attachmentFault(letter.path)) {
            lastFailure_ = *fault;
            return false;
        }
        letter.fileName = fileNameOf(letter.path);
    }

    auto* handed = new std::shared_ptr<Call>(call);
    HANDLE thread = CreateThread(nullptr, 0, runCall, handed, 0, nullptr);
    if (!thread) {
        delete handed;
        lastFailure_ = SendFailure::MailClientFailed;
        return false;
    }
    const auto wait = std::clamp<long long>(limit_.count(), 0, INFINITE - 1);
    const DWORD waited = WaitForSingleObject(thread, DWORD(wait));
    CloseHandle(thread);
    if (waited != WAIT_OBJECT_0) {
        lastFailure_ = SendFailure::MailClientTimedOut;
        return false;
    }
    lastFailure_ = call->failure;
    return call->sent;
}

} // namespace vorlane::sendora
