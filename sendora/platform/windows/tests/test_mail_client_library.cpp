// A mail client's Simple MAPI library for tests: it writes down each message
// it is given, the attachment's bytes too, and answers as the test says.
// Registered as the default mail client, or loaded directly.
//
// VORLANE_TEST_MAPI_RECORD: the file the records are appended to; without it
// every call fails, so that a test that forgot it cannot pass.
// VORLANE_TEST_MAPI_ANSWER: the code the send calls return (0 unless set).
// VORLANE_TEST_MAPI_WAIT: milliseconds the send calls wait before answering.
//
// Each record is a series of fields, "<name> <length>\n<bytes>\n", that
// starts with the field "call". Texts of the UTF-16 call are written as
// UTF-8, those of the ANSI calls as the bytes given.
//
// Built three ways: with both send calls, with the ANSI calls only
// (VORLANE_TEST_MAPI_ANSI_ONLY), and with MAPILogon and MAPILogoff only
// (VORLANE_TEST_MAPI_NO_SEND).
#include "sendora/platform/windows/simple_mapi.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::wstring variable(const wchar_t* name) {
    wchar_t value[1024];
    const DWORD length = GetEnvironmentVariableW(name, value, 1024);
    return length > 0 && length < 1024 ? std::wstring(value, length) : std::wstring();
}

class Record {
public:
    Record() {
        const std::wstring path = variable(L"VORLANE_TEST_MAPI_RECORD");
        if (!path.empty())
            file_ = _wfopen(path.c_str(), L"ab");
    }
    ~Record() {
        if (file_)
            std::fclose(file_);
    }
    explicit operator bool() const { return file_ != nullptr; }

    void field(const char* name, const std::string& bytes) {
        std::fprintf(file_, "%s %zu\n", name, bytes.size());
        std::fwrite(bytes.data(), 1, bytes.size(), file_);
        std::fputc('\n', file_);
    }
    void field(const char* name, const char* text) {
        field(name, text ? std::string(text) : std::string("<null>"));
    }
    void field(const char* name, const wchar_t* text) {
        if (!text)
            return field(name, "<null>");
        const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
        std::string bytes(size > 0 ? std::size_t(size - 1) : 0, '\0');
        WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes.data(), size, nullptr, nullptr);
        field(name, bytes);
    }
    void number(const char* name, unsigned long long value) { field(name, std::to_string(value)); }

    // The attachment as the client would read it: from its path, now.
    template <typename Char> bool attachment(const Char* path) {
        HANDLE file = INVALID_HANDLE_VALUE;
        if constexpr (sizeof(Char) == 1)
            file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                               nullptr);
        else
            file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                               nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            field("attachment-bytes", "<unreadable>");
            return false;
        }
        std::string bytes;
        char buffer[65536];
        DWORD got = 0;
        while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0 &&
               bytes.size() < (64u << 20))
            bytes.append(buffer, got);
        CloseHandle(file);
        field("attachment-bytes", bytes);
        return true;
    }

private:
    FILE* file_ = nullptr;
};

ULONG answer() {
    const std::wstring wait = variable(L"VORLANE_TEST_MAPI_WAIT");
    if (!wait.empty())
        Sleep(DWORD(std::wcstoul(wait.c_str(), nullptr, 10)));
    const std::wstring code = variable(L"VORLANE_TEST_MAPI_ANSWER");
    return code.empty() ? SUCCESS_SUCCESS : ULONG(std::wcstoul(code.c_str(), nullptr, 10));
}

template <typename Message>
ULONG recordMessage(const char* call, LHANDLE session, FLAGS flags, const Message* message) {
    Record record;
    if (!record || !message)
        return MAPI_E_FAILURE;
    record.field("call", call);
    record.number("session", session);
    record.number("flags", flags);
    record.field("subject", message->lpszSubject);
    record.field("body", message->lpszNoteText);
    for (ULONG i = 0; i < message->nRecipCount; ++i) {
        record.number("recipient-class", message->lpRecips[i].ulRecipClass);
        record.field("recipient-name", message->lpRecips[i].lpszName);
        record.field("recipient-address", message->lpRecips[i].lpszAddress);
    }
    for (ULONG i = 0; i < message->nFileCount; ++i) {
        record.field("attachment-path", message->lpFiles[i].lpszPathName);
        record.field("attachment-name", message->lpFiles[i].lpszFileName);
        if (!record.attachment(message->lpFiles[i].lpszPathName))
            return MAPI_E_ATTACHMENT_NOT_FOUND;
    }
    return answer();
}

} // namespace

extern "C" {

__declspec(dllexport) ULONG WINAPI
    MAPILogon(ULONG_PTR, LPSTR profile, LPSTR password, FLAGS flags, ULONG, LPLHANDLE session) {
    Record record;
    if (!record)
        return MAPI_E_FAILURE;
    record.field("call", "MAPILogon");
    record.field("profile", profile);
    record.field("password", password);
    record.number("flags", flags);
    *session = 0x5e55;
    return SUCCESS_SUCCESS;
}

__declspec(dllexport) ULONG WINAPI MAPILogoff(LHANDLE session, ULONG_PTR, FLAGS, ULONG) {
    Record record;
    if (!record)
        return MAPI_E_FAILURE;
    record.field("call", "MAPILogoff");
    record.number("session", session);
    return SUCCESS_SUCCESS;
}

#ifndef VORLANE_TEST_MAPI_NO_SEND
__declspec(dllexport) ULONG WINAPI
    MAPISendMail(LHANDLE session, ULONG_PTR, lpMapiMessage message, FLAGS flags, ULONG) {
    return recordMessage("MAPISendMail", session, flags, message);
}
#endif

#if !defined(VORLANE_TEST_MAPI_NO_SEND) && !defined(VORLANE_TEST_MAPI_ANSI_ONLY)
__declspec(dllexport) ULONG WINAPI
    MAPISendMailW(LHANDLE session, ULONG_PTR, vorlane::sendora::mapi::MessageW* message,
                  FLAGS flags, ULONG) {
    return recordMessage("MAPISendMailW", session, flags, message);
}
#endif
}
