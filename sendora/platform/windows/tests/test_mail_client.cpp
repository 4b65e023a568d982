// The test mail client's records read back, and its registration in the Wine prefix.
#include "sendora/platform/windows/tests/test_mail_client.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <windows.h>

namespace vorlane::sendora::testing {

QString testClientLibrary(const char* kind) {
    return QDir::toNativeSeparators(
        QCoreApplication::applicationDirPath() +
        QStringLiteral("/mapi/%1/vorlane_test_mail.dll").arg(QLatin1String(kind)));
}

namespace {

bool setString(HKEY key, const wchar_t* name, const std::wstring& value) {
    return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                          DWORD((value.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

bool setKey(HKEY root, const wchar_t* path, const wchar_t* name, const std::wstring& value) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(root, path, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return false;
    const bool done = setString(key, name, value);
    RegCloseKey(key);
    return done;
}

} // namespace

bool registerTestClient() {
    const std::wstring client = L"Vorlane test";
    const std::wstring dll = testClientLibrary("full").toStdWString();
    return setKey(HKEY_LOCAL_MACHINE, L"Software\\Clients\\Mail", nullptr, client) &&
           setKey(HKEY_LOCAL_MACHINE, (L"Software\\Clients\\Mail\\" + client).c_str(), L"DLLPath",
                  dll);
}

QByteArray ClientCall::value(const char* name, int index) const {
    for (const auto& [key, bytes] : fields)
        if (key == name && index-- == 0)
            return bytes;
    return "<absent>";
}

int ClientCall::count(const char* name) const {
    int n = 0;
    for (const auto& field : fields)
        n += field.first == name;
    return n;
}

TestClientRecord::TestClientRecord(const QString& path) : path_(QDir::toNativeSeparators(path)) {
    QFile::remove(path_);
    SetEnvironmentVariableW(L"VORLANE_TEST_MAPI_RECORD", path_.toStdWString().c_str());
    SetEnvironmentVariableW(L"VORLANE_TEST_MAPI_ANSWER", nullptr);
    SetEnvironmentVariableW(L"VORLANE_TEST_MAPI_WAIT", nullptr);
}

TestClientRecord::~TestClientRecord() {
    SetEnvironmentVariableW(L"VORLANE_TEST_MAPI_RECORD", nullptr);
    SetEnvironmentVariableW(L"VORLANE_TEST_MAPI_ANSWER", nullptr);
    SetEnvironmentVariableW(L"VORLANE_TEST_MAPI_WAIT", nullptr);
}

void TestClientRecord::answer(unsigned long code) {
    SetEnvironmentVariableW(L"VORLANE_TEST_MAPI_ANSWER", std::to_wstring(code).c_str());
}

void TestClientRecord::waitMs(unsigned long ms) {
    SetEnvironmentVariableW(L"VORLANE_TEST_MAPI_WAIT", std::to_wstring(ms).c_str());
}

std::vector<ClientCall> TestClientRecord::calls() const {
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray all = file.readAll();
    std::vector<ClientCall> calls;
    qsizetype at = 0;
    while (at < all.size()) {
        const qsizetype end = all.indexOf('\n', at);
        const qsizetype blank = all.indexOf(' ', at);
        if (end < 0 || blank < 0 || blank > end)
            return {};
        const QByteArray name = all.mid(at, blank - at);
        bool ok = false;
        const qsizetype length = all.mid(blank + 1, end - blank - 1).toLongLong(&ok);
        if (!ok || end + 1 + length >= all.size() || all[end + 1 + length] != '\n')
            return {};
        if (name == "call")
            calls.emplace_back();
        if (calls.empty())
            return {};
        calls.back().fields.emplace_back(name, all.mid(end + 1, length));
        at = end + 2 + length;
    }
    return calls;
}

} // namespace vorlane::sendora::testing
