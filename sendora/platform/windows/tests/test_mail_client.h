// The test mail client (test_mail_client_library.cpp) as the tests drive it:
// where its builds lie, registering it as the default client, its records.
#pragma once

#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

namespace vorlane::sendora::testing {

// The folder of a build of the test client: "full", "ansi" or "nosend".
QString testClientLibrary(const char* kind);

// Makes the full build the default mail client of this Wine prefix, which the
// system's mapi32.dll then hands each message to. Every test that does this
// registers the same client, so tests running at once agree.
bool registerTestClient();

// One call as the client wrote it down: its fields in their order.
struct ClientCall {
    std::vector<std::pair<QByteArray, QByteArray>> fields;
    QByteArray value(const char* name, int index = 0) const; // "<absent>" if missing
    int count(const char* name) const;
};

// Points the client at a fresh record file and clears what an earlier test
// told it; answer and waitMs as VORLANE_TEST_MAPI_ANSWER and _WAIT.
class TestClientRecord {
public:
    explicit TestClientRecord(const QString& path);
    ~TestClientRecord();
    void answer(unsigned long code);
    void waitMs(unsigned long ms);
    // Every call recorded so far; nothing when no call came (or the record
    // is garbled).
    std::vector<ClientCall> calls() const;

private:
    QString path_;
};

} // namespace vorlane::sendora::testing
