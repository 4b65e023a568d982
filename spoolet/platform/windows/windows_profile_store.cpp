// GetProfileStringW and WriteProfileStringW on the user's profile, and WM_SETTINGCHANGE.
#include "spoolet/platform/windows/windows_profile_store.h"

#include <string>
#include <windows.h>

namespace vorlane::spoolet {
namespace {

constexpr DWORD maxProfileChars = 65536;

std::wstring wide(const QString& text) {
    return text.toStdWString();
}

// The whole answer of GetProfileStringW: it cuts what does not fit, saying so
// by filling the buffer (size - 1, or size - 2 for a list of names).
std::wstring profileString(const wchar_t* section, const wchar_t* key, const wchar_t* fallback,
                           DWORD cut) {
    std::wstring buffer(1024, L'\0');
    for (;;) {
        const DWORD n = GetProfileStringW(section, key, fallback, buffer.data(),
                                          static_cast<DWORD>(buffer.size()));
        if (n < buffer.size() - cut || buffer.size() >= maxProfileChars) {
            buffer.resize(n);
            return buffer;
        }
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace

QStringList WindowsProfileStore::keyNames(const QString& section) {
    // A null key asks for the section's key names, each ended by a NUL.
    const std::wstring names = profileString(wide(section).c_str(), nullptr, L"", 2);
    QStringList keys;
    std::size_t start = 0;
    while (start < names.size()) {
        const std::size_t end = names.find(L'\0', start);
        const std::size_t stop = end == std::wstring::npos ? names.size() : end;
        if (stop > start)
            keys << QString::fromStdWString(names.substr(start, stop - start));
        start = stop + 1;
    }
    return keys;
}

std::optional<QString> WindowsProfileStore::value(const QString& section, const QString& key) {
    // The default "\x01" cannot be a stored value: it says the key is missing.
    const std::wstring text = profileString(wide(section).c_str(), wide(key).c_str(), L"\x01", 1);
    if (text == L"\x01")
        return std::nullopt;
    return QString::fromStdWString(text);
}

void WindowsProfileStore::write(const QString& section, const QString& key, const QString& value) {
    WriteProfileStringW(wide(section).c_str(), wide(key).c_str(), wide(value).c_str());
}

void WindowsProfileStore::notifyChange(const QString& section) {
    // Sent, not posted, so that the text lives until every window has read
    // it; a window that hangs is not waited on for more than a second.
    const std::wstring name = wide(section);
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(name.c_str()),
                        SMTO_ABORTIFHUNG, 1000, &ignored);
}

} // namespace vorlane::spoolet
