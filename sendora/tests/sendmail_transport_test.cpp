// The real transport against the machine's MTA (dma): what arrives in a local
// mailbox, read back and parsed with GMime; and the failure paths.
#include "posix/spawn.h"
#include "posix/unique_fd.h"
#include "sendora/platform/block_output_stream.h"
#include "sendora/platform/mime_message.h"
#include "sendora/platform/module_transport.h"
#include "sendora/platform/sendmail_transport.h"
#include "testing/child_process.h"
#include "testing/local_mta.h"
#include "testing/unprivileged.h"
#include "testing/x_display.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using vorlane::posix::UniqueFd;
using vorlane::sendora::adopt;
using vorlane::sendora::GCharPtr;
using vorlane::sendora::GObjectPtr;
using vorlane::sendora::OutgoingMail;
using vorlane::sendora::SendmailTransport;
using vorlane::testing::LocalMailbox;

#define SKIP_WITHOUT_MTA()                                                                         \
    do {                                                                                           \
        if (const auto why = vorlane::testing::localMtaUnavailable())                              \
            GTEST_SKIP() << *why;                                                                  \
    } while (false)

QString addressOf(const LocalMailbox& box) {
    return QString::fromStdString(box.address());
}

GObjectPtr<GMimeMessage> parse(const std::string& text) {
    vorlane::sendora::ensureGMime();
    auto stream = adopt(g_mime_stream_mem_new_with_buffer(text.data(), text.size()));
    auto parser = adopt(g_mime_parser_new_with_stream(stream.get()));
    return adopt(g_mime_parser_construct_message(parser.get(), nullptr));
}

QByteArray decodedContent(GMimePart* part) {
    auto out = adopt(g_mime_stream_mem_new());
    g_mime_data_wrapper_write_to_stream(g_mime_part_get_content(part), out.get());
    GByteArray* bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(out.get()));
    return QByteArray(reinterpret_cast<const char*>(bytes->data), static_cast<int>(bytes->len));
}

QStringList toAddresses(GMimeMessage* message) {
    QStringList addresses;
    InternetAddressList* to = g_mime_message_get_to(message);
    for (int i = 0; i < internet_address_list_length(to); ++i) {
        auto* mailbox = INTERNET_ADDRESS_MAILBOX(internet_address_list_get_address(to, i));
        addresses << QString::fromUtf8(internet_address_mailbox_get_addr(mailbox));
    }
    return addresses;
}

int headerCount(GMimeMessage* message, const char* name) {
    GMimeHeaderList* headers = g_mime_object_get_header_list(GMIME_OBJECT(message));
    int count = 0;
    for (int i = 0; i < g_mime_header_list_get_count(headers); ++i)
        count +=
            g_ascii_strcasecmp(g_mime_header_get_name(g_mime_header_list_get_header_at(headers, i)),
                               name) == 0;
    return count;
}

class SendmailTransportTest : public ::testing::Test {
protected:
    QString file(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // A stand-in program for the failure paths that dma cannot show.
    QString script(const QString& name, const QByteArray& body) {
        const QString path = file(name, "#!/bin/sh\n" + body + "\n");
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    static SendmailTransport realMta() {
        return SendmailTransport(QString::fromLatin1(vorlane::testing::systemSendmail), 30s);
    }

    QTemporaryDir dir;
};

TEST_F(SendmailTransportTest, DeliversSubjectBodyAndAttachmentToEveryRecipient) {
    SKIP_WITHOUT_MTA();
    LocalMailbox first("vlmail1"), second("vlmail2");
    QByteArray bytes;
    for (int i = 0; i < 70000; ++i)
        bytes.append(static_cast<char>(QRandomGenerator::global()->bounded(256)));
    const QString attachment =
        file(QString::fromUtf16(u"Relev\u00e9 d'\u00e9t\u00e9 n\u00b01.bin"), bytes);
    const QString subject =
        QString::fromUtf16(u"R\u00e9union \u00e0 No\u00ebl : \u00e9t\u00e9 pr\u00e9vu");
    const QString body = QString::fromUtf16(u"Bonjour,\nvoici le relev\u00e9.\n\nFran\u00e7ois\n");

    OutgoingMail mail{{addressOf(first), addressOf(second)}, subject, body, attachment};
    ASSERT_TRUE(realMta().send(mail));

    for (LocalMailbox* box : {&first, &second}) {
        const auto raw = box->waitForMessage();
        ASSERT_TRUE(raw) << "nothing delivered to " << box->user();
        EXPECT_EQ(raw->find(dir.path().toStdString()), std::string::npos)
            << "the attachment's folder leaked into the message";
        EXPECT_NE(raw->find("MIME-Version: 1.0"), std::string::npos);
        EXPECT_NE(raw->find("Message-Id: <"), std::string::npos) << *raw;
        EXPECT_NE(raw->find("filename*=UTF-8''Relev%C3%A9"), std::string::npos) << *raw;
        EXPECT_NE(raw->find("name=\"=?UTF-8?"), std::string::npos) << *raw;
        const auto message = parse(*raw);
        ASSERT_TRUE(message);
        EXPECT_EQ(toAddresses(message.get()), (QStringList{addressOf(first), addressOf(second)}));
        EXPECT_EQ(QString::fromUtf8(g_mime_message_get_subject(message.get())), subject);
        EXPECT_NE(g_mime_message_get_date(message.get()), nullptr);

        GMimeObject* top = g_mime_message_get_mime_part(message.get());
        ASSERT_TRUE(GMIME_IS_MULTIPART(top));
        ASSERT_EQ(g_mime_multipart_get_count(GMIME_MULTIPART(top)), 2);
        GMimeObject* text = g_mime_multipart_get_part(GMIME_MULTIPART(top), 0);
        ASSERT_TRUE(GMIME_IS_TEXT_PART(text));
        EXPECT_STREQ(g_mime_object_get_content_type_parameter(text, "charset"), "utf-8");
        GCharPtr decoded(g_mime_text_part_get_text(GMIME_TEXT_PART(text)));
        EXPECT_EQ(QString::fromUtf8(decoded.get()), body);

        GMimeObject* part = g_mime_multipart_get_part(GMIME_MULTIPART(top), 1);
        ASSERT_TRUE(GMIME_IS_PART(part));
        EXPECT_EQ(g_mime_part_get_content_encoding(GMIME_PART(part)),
                  GMIME_CONTENT_ENCODING_BASE64);
        EXPECT_EQ(QString::fromUtf8(g_mime_part_get_filename(GMIME_PART(part))),
                  QFileInfo(attachment).fileName());
        EXPECT_EQ(QString::fromUtf8(g_mime_object_get_content_type_parameter(part, "name")),
                  QFileInfo(attachment).fileName());
        EXPECT_EQ(decodedContent(GMIME_PART(part)), bytes);
    }
}

TEST_F(SendmailTransportTest, PlainMessageWithoutAttachmentIsOneTextPart) {
    SKIP_WITHOUT_MTA();
    LocalMailbox box("vlmail3");
    ASSERT_TRUE(realMta().send(
        {{addressOf(box)}, QStringLiteral("Essai"), QStringLiteral("Un\nDeux\n"), {}}));
    const auto raw = box.waitForMessage();
    ASSERT_TRUE(raw);
    const auto message = parse(*raw);
    ASSERT_TRUE(message);
    GMimeObject* top = g_mime_message_get_mime_part(message.get());
    ASSERT_TRUE(GMIME_IS_TEXT_PART(top));
    GCharPtr text(g_mime_text_part_get_text(GMIME_TEXT_PART(top)));
    EXPECT_STREQ(text.get(), "Un\nDeux\n");
    EXPECT_STREQ(g_mime_message_get_subject(message.get()), "Essai");
}

TEST_F(SendmailTransportTest, SubjectWithLineBreakArrivesAsOneSubjectHeader) {
    SKIP_WITHOUT_MTA();
    LocalMailbox box("vlmail4");
    const QString subject = QStringLiteral("Ligne un\r\nBcc: vlmail5@localhost\nX-Injected: oui");
    ASSERT_TRUE(realMta().send({{addressOf(box)}, subject, QStringLiteral("corps"), {}}));
    const auto raw = box.waitForMessage();
    ASSERT_TRUE(raw);
    const auto message = parse(*raw);
    ASSERT_TRUE(message);
    EXPECT_EQ(headerCount(message.get(), "Subject"), 1);
    EXPECT_EQ(headerCount(message.get(), "Bcc"), 0);
    EXPECT_EQ(headerCount(message.get(), "X-Injected"), 0);
    EXPECT_STREQ(g_mime_message_get_subject(message.get()),
                 "Ligne un Bcc: vlmail5@localhost X-Injected: oui");
}

TEST_F(SendmailTransportTest, RefusedRecipientsFailTheSend) {
    SKIP_WITHOUT_MTA();
    // "-bp" would make sendmail list its queue and succeed if it were read as
    // an option; as an address it is refused.
    for (const char* address : {"-bp", "vl-nosuchuser@localhost"})
        EXPECT_FALSE(realMta().send(
            {{QString::fromLatin1(address)}, QStringLiteral("s"), QStringLiteral("b"), {}}))
            << address;
}

TEST_F(SendmailTransportTest, AddressesFollowTheEndOfOptions) {
    const QString args = dir.filePath(QStringLiteral("args"));
    const QString program =
        script(QStringLiteral("record"), "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" +
                                             args.toLocal8Bit() + "'\ncat > /dev/null");
    ASSERT_TRUE(SendmailTransport(program, 20s)
                    .send({{QStringLiteral("-oi"), QStringLiteral("a@x.fr")},
                           QStringLiteral("s"),
                           QStringLiteral("b"),
                           {}}));
    QFile recorded(args);
    ASSERT_TRUE(recorded.open(QIODevice::ReadOnly));
    EXPECT_EQ(recorded.readAll(), QByteArray("-i\n--\n-oi\na@x.fr\n"));
}

TEST_F(SendmailTransportTest, EveryAddressOfAFullRequestFileReachesSendmailInTime) {
    // As many addresses as a request file at its 1 MiB bound holds.
    QStringList addresses;
    for (qsizetype bytes = 0; bytes < 1024 * 1024 - 20; bytes += addresses.back().size() + 1)
        addresses
            << QStringLiteral("d%1@exemple.fr").arg(addresses.size(), 5, 10, QLatin1Char('0'));
    const QString args = dir.filePath(QStringLiteral("args"));
    const QString out = dir.filePath(QStringLiteral("message.eml"));
    const QString program =
        script(QStringLiteral("record"), "printf '%s\\n' \"$@\" > '" + args.toLocal8Bit() +
                                             "'\ncat > '" + out.toLocal8Bit() + "'");
    ASSERT_TRUE(SendmailTransport(program, 30s)
                    .send({addresses, QStringLiteral("s"), QStringLiteral("b"), {}}))
        << addresses.size() << " addresses";
    QFile recorded(args);
    ASSERT_TRUE(recorded.open(QIODevice::ReadOnly));
    QStringList given = QString::fromUtf8(recorded.readAll()).split(QLatin1Char('\n'));
    given.removeLast(); // after the last line break
    EXPECT_EQ(given.mid(0, 2), (QStringList{"-i", "--"}));
    EXPECT_TRUE(given.mid(2) == addresses) << given.size() - 2 << " of " << addresses.size();
    QFile message(out);
    ASSERT_TRUE(message.open(QIODevice::ReadOnly));
    const auto parsed = parse(message.readAll().toStdString());
    ASSERT_TRUE(parsed);
    EXPECT_TRUE(toAddresses(parsed.get()) == addresses) << "the To header";
}

// What Python's mail reader (email, policy.default) reads in a message: the
// subject, the To mailboxes (a UTF-8 name before the "@" given back as
// UTF-8), and the file name each attachment gets from Content-Disposition and
// Content-Type.
QJsonObject readByPython(const QString& messagePath) {
    static const char* script = R"(
import email, email.policy, json, sys
m = email.message_from_binary_file(open(sys.argv[1], 'rb'), policy=email.policy.default)
utf8 = lambda s: s.encode('utf-8', 'surrogateescape').decode('utf-8')
parts = list(m.iter_attachments())
print(json.dumps({
    'subject': m['subject'],
    'to': [utf8(a.username) + '@' + utf8(a.domain) for a in m['to'].addresses],
    'filenames': [p.get_filename() for p in parts],
    'names': [p['content-type'].params.get('name') for p in parts],
    'contents': [p.get_content().hex() if isinstance(p.get_content(), bytes)
                 else p.get_content().encode().hex() for p in parts],
}))
)";
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"), QString::fromUtf8(script), messagePath});
    EXPECT_TRUE(python.waitForFinished(30'000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

QStringList texts(const QJsonValue& list) {
    QStringList out;
    for (const QJsonValue& item : list.toArray())
        out << item.toString();
    return out;
}

TEST_F(SendmailTransportTest, AMailReaderReadsBackEveryNameSubjectAndRecipient) {
    const QString out = dir.filePath(QStringLiteral("message.eml"));
    const QString program = script(QStringLiteral("record"), "cat > '" + out.toLocal8Bit() + "'");
    const QString names[] = {
        QStringLiteral("nom\navec saut.txt"),
        QStringLiteral("x\r\nContent-Disposition: inline\r\n\r\n<b>.txt"),
        QStringLiteral("a;b=c\"d\\e.txt"),
        QStringLiteral("notes.txt"),
        QString::fromUtf16(u"Lettre sign\u00e9e \u00e0\tlire \U0001F600.pdf"),
        QString(120, QChar(0x00e9)) + QStringLiteral(".txt"), // 244 bytes, as long as names go
    };
    const QStringList addresses{QStringLiteral("a\"b@exemple.fr"), QStringLiteral("c@d.fr"),
                                QString::fromUtf16(u"j\u00e9r\u00f4me@exemple.fr"),
                                QStringLiteral("a..b@x.fr"), QStringLiteral("\"q\"@x.fr")};
    const QString subject = QString::fromUtf16(u"R\u00e9union\tdu \"lundi\" =?x?= ;");
    for (const QString& name : names) {
        const QString attachment = file(name, "contenu");
        ASSERT_TRUE(SendmailTransport(program, 30s)
                        .send({addresses, subject, QStringLiteral("b"), attachment}))
            << name.toStdString();
        const QJsonObject read = readByPython(out);
        EXPECT_EQ(read.value("subject").toString(), subject);
        EXPECT_EQ(texts(read.value("to")), addresses) << "each address a mailbox of its own";
        EXPECT_EQ(texts(read.value("filenames")), QStringList{name});
        EXPECT_EQ(texts(read.value("names")), QStringList{name});
        EXPECT_EQ(texts(read.value("contents")),
                  QStringList{QString::fromLatin1(QByteArray("contenu").toHex())})
            << "the name added no header of its own to " << name.toStdString();
        QFile::remove(attachment);
    }
}

TEST_F(SendmailTransportTest, ANulInTheSubjectIsRefusedNotCut) {
    const QString started = dir.filePath(QStringLiteral("started"));
    const QString program =
        script(QStringLiteral("mark"), "touch '" + started.toLocal8Bit() + "'\ncat > /dev/null");
    SendmailTransport transport(program, 20s);
    EXPECT_FALSE(transport.send({{QStringLiteral("a@x.fr")},
                                 QString::fromUtf16(u"Avant\0Apres", 11),
                                 QStringLiteral("b"),
                                 {}}));
    EXPECT_EQ(transport.lastFailure(), vorlane::sendora::SendFailure::SubjectHoldsNul);
    EXPECT_FALSE(QFile::exists(started));
}

TEST_F(SendmailTransportTest, MissingAttachmentFailsBeforeAnythingStarts) {
    const QString started = dir.filePath(QStringLiteral("started"));
    const QString program =
        script(QStringLiteral("mark"), "touch '" + started.toLocal8Bit() + "'\ncat > /dev/null");
    SendmailTransport transport(program, 20s);
    // A FIFO nobody writes to must be refused, not waited on.
    const QString fifo = dir.filePath(QStringLiteral("pipe.pdf"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    using vorlane::sendora::SendFailure;
    const struct {
        QString attachment;
        SendFailure failure;
    } cases[] = {
        {dir.filePath(QStringLiteral("absent.pdf")), SendFailure::AttachmentMissing},
        {dir.path(), SendFailure::AttachmentIsFolder},
        {fifo, SendFailure::AttachmentNotAFile},
        {QStringLiteral("/dev/null"), SendFailure::AttachmentNotAFile},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(transport.send(
            {{QStringLiteral("a@x.fr")}, QStringLiteral("s"), QStringLiteral("b"), c.attachment}))
            << c.attachment.toStdString();
        EXPECT_EQ(transport.lastFailure(), c.failure) << c.attachment.toStdString();
    }
    EXPECT_FALSE(QFile::exists(started));
    EXPECT_TRUE(
        transport.send({{QStringLiteral("a@x.fr")}, QStringLiteral("s"), QStringLiteral("b"), {}}));
    EXPECT_TRUE(QFile::exists(started)) << "the stand-in itself works";
}

TEST_F(SendmailTransportTest, UnreadableAttachmentIsNamedAndStartsNothing) {
    const QString started = dir.filePath(QStringLiteral("started"));
    const QString program =
        script(QStringLiteral("mark"), "touch '" + started.toLocal8Bit() + "'\ncat > /dev/null");
    SendmailTransport transport(program, 20s);
    const QString secret = dir.filePath(QStringLiteral("secret.pdf"));
    {
        QFile file(secret);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("contenu");
    }
    ASSERT_EQ(::chmod(QFile::encodeName(secret).constData(), 0), 0);
    // The file itself is what is refused, not the way to it.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0711), 0);
    const vorlane::testing::Unprivileged unprivileged; // root would read it
    if (unprivileged.failure())
        GTEST_SKIP() << "cannot run as an unprivileged user: " << *unprivileged.failure();
    EXPECT_FALSE(transport.send(
        {{QStringLiteral("a@x.fr")}, QStringLiteral("s"), QStringLiteral("b"), secret}));
    EXPECT_EQ(transport.lastFailure(), vorlane::sendora::SendFailure::AttachmentUnreadable);
    EXPECT_FALSE(QFile::exists(started));
}

TEST_F(SendmailTransportTest, AnAttachmentThatShrinksOrGrowsWhileItIsReadFailsTheSend) {
    const QString started = dir.filePath(QStringLiteral("started"));
    const QString program =
        script(QStringLiteral("mark"), "touch '" + started.toLocal8Bit() + "'\ncat > /dev/null");
    const qint64 size = 64 << 20;
    const struct {
        const char* name;
        qint64 changedTo;
    } cases[] = {{"cut to a tenth", size / 10}, {"grown by a mebibyte", size + (1 << 20)}};
    for (const auto& c : cases) {
        const QString attachment = file(QStringLiteral("gros.bin"), {});
        ASSERT_TRUE(QFile::resize(attachment, size));
        // The file changes as soon as the transport first reads from it.
        const UniqueFd watch(::inotify_init1(IN_CLOEXEC));
        ASSERT_TRUE(watch);
        ASSERT_GE(
            ::inotify_add_watch(watch.get(), QFile::encodeName(attachment).constData(), IN_ACCESS),
            0);
        std::thread changer([&] {
            pollfd ready{watch.get(), POLLIN, 0};
            if (::poll(&ready, 1, 30'000) == 1)
                QFile::resize(attachment, c.changedTo);
        });
        SendmailTransport transport(program, 60s);
        EXPECT_FALSE(transport.send(
            {{QStringLiteral("a@x.fr")}, QStringLiteral("s"), QStringLiteral("b"), attachment}))
            << c.name;
        changer.join();
        EXPECT_EQ(QFileInfo(attachment).size(), c.changedTo) << "the file did change";
        EXPECT_EQ(transport.lastFailure(), vorlane::sendora::SendFailure::AttachmentChanged)
            << c.name;
        EXPECT_FALSE(QFile::exists(started)) << c.name << ": sendmail was started";
        QFile::remove(attachment);
    }
}

TEST_F(SendmailTransportTest, TheModuleTransportSendsThroughTheBuiltModuleOrNamesItsAbsence) {
    const QString out = dir.filePath(QStringLiteral("message.eml"));
    const QString program = script(QStringLiteral("record"), "cat > '" + out.toLocal8Bit() + "'");
    const OutgoingMail mail{
        {QStringLiteral("a@x.fr")}, QStringLiteral("Objet"), QStringLiteral("b"), {}};
    vorlane::sendora::ModuleTransport built(VORLANE_BIN_DIR "/sendora-mail.so", program, 20s);
    EXPECT_TRUE(built.send(mail));
    EXPECT_TRUE(built.send(mail)) << "a second send through the module loaded once";
    EXPECT_GT(QFileInfo(out).size(), 0);

    vorlane::sendora::ModuleTransport absent(dir.filePath(QStringLiteral("none.so")).toStdString(),
                                             program, 20s);
    EXPECT_FALSE(absent.send(mail));
    EXPECT_EQ(absent.lastFailure(), vorlane::sendora::SendFailure::MailModuleMissing);
    EXPECT_EQ(absent.state(), vorlane::sendora::MailServiceState::Present);
}

TEST_F(SendmailTransportTest, ExitStatusAndMissingProgramDecide) {
    const OutgoingMail mail{
        {QStringLiteral("a@x.fr")}, QStringLiteral("s"), QStringLiteral("b"), {}};
    EXPECT_FALSE(SendmailTransport(script(QStringLiteral("fails"), "cat > /dev/null\nexit 75"), 20s)
                     .send(mail));
    EXPECT_FALSE(SendmailTransport(script(QStringLiteral("early"), "exit 0"), 20s)
                     .send({{QStringLiteral("a@x.fr")},
                            QStringLiteral("s"),
                            QString(2'000'000, QLatin1Char('x')),
                            {}}))
        << "a reader that stops before the end did not take the message";
    EXPECT_FALSE(
        SendmailTransport(script(QStringLiteral("killed"), "cat > /dev/null\nkill -9 $$"), 20s)
            .send(mail))
        << "killed by a signal";
    EXPECT_FALSE(
        SendmailTransport(dir.filePath(QStringLiteral("no-such-sendmail")), 20s).send(mail));
    EXPECT_FALSE(
        SendmailTransport(file(QStringLiteral("not-executable"), "#!/bin/sh\nexit 0\n"), 20s)
            .send(mail));
    EXPECT_FALSE(SendmailTransport(dir.path(), 20s).send(mail)) << "a folder";
    EXPECT_TRUE(
        SendmailTransport(script(QStringLiteral("takes"), "cat > /dev/null"), 20s).send(mail));
}

TEST_F(SendmailTransportTest, HangingProgramIsKilledAtTheLimit) {
    const QString pidFile = dir.filePath(QStringLiteral("pid"));
    // Reads nothing and never ends.
    const QString program = script(QStringLiteral("hangs"),
                                   "echo $$ > '" + pidFile.toLocal8Bit() + "'\nexec sleep 600");
    ASSERT_FALSE(
        SendmailTransport(program, 500ms)
            .send({{QStringLiteral("a@x.fr")}, QStringLiteral("s"), QStringLiteral("b"), {}}));
    QFile f(pidFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const pid_t pid = f.readAll().trimmed().toInt();
    ASSERT_GT(pid, 0);
    EXPECT_NE(kill(pid, 0), 0) << "the hanging program was left running (or unreaped)";
}

// True once the process has ended (a zombie waiting for its new parent
// counts as ended).
bool processGone(pid_t pid) {
    if (::kill(pid, 0) != 0)
        return true;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray fields = stat.readAll();
    const qsizetype close = fields.lastIndexOf(')');
    return close >= 0 && fields.mid(close + 2, 1) == "Z";
}

TEST_F(SendmailTransportTest, AtTheLimitWhatTheProgramStartedStopsToo) {
    const QString childFile = dir.filePath(QStringLiteral("child"));
    // Leaves a child running in the background, then hangs itself.
    const QString program =
        script(QStringLiteral("forks"),
               "sleep 600 &\necho $! > '" + childFile.toLocal8Bit() + "'\nexec sleep 600");
    ASSERT_FALSE(
        SendmailTransport(program, 1s)
            .send({{QStringLiteral("a@x.fr")}, QStringLiteral("s"), QStringLiteral("b"), {}}));
    QFile f(childFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "the stand-in never started its child";
    const pid_t child = f.readAll().trimmed().toInt();
    ASSERT_GT(child, 0);
    EXPECT_TRUE(vorlane::testing::waitUntil([&] { return processGone(child); }, 20s))
        << "the program's background child outlived the limit";
    if (!processGone(child))
        ::kill(child, SIGKILL);
}

TEST_F(SendmailTransportTest, StateNamesAMissingOrUnusableProgram) {
    using vorlane::sendora::MailServiceState;
    const struct {
        QString program;
        MailServiceState expected;
    } cases[] = {
        {script(QStringLiteral("works"), "cat > /dev/null"), MailServiceState::Present},
        {QStringLiteral("sh"), MailServiceState::Present},
        {dir.filePath(QStringLiteral("no-such-sendmail")), MailServiceState::Missing},
        {QStringLiteral("vl-no-such-sendmail"), MailServiceState::Missing},
        {file(QStringLiteral("plain"), "#!/bin/sh\nexit 0\n"), MailServiceState::NotExecutable},
        {dir.path(), MailServiceState::NotExecutable},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SendmailTransport(c.program, 20s).state(), c.expected) << c.program.toStdString();
}

TEST_F(SendmailTransportTest, ALargeAttachmentReachesSendmailWhole) {
    const QString path = dir.filePath(QStringLiteral("large.bin"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(200LL * 1024 * 1024)); // sparse: no disk used
    }
    const QString count = dir.filePath(QStringLiteral("count"));
    // Reads the message to its end, as sendmail does: wc -c alone would only
    // look at the size of the file it is given.
    const QString program =
        script(QStringLiteral("counts"), "cat | wc -c > '" + count.toLocal8Bit() + "'");
    ASSERT_TRUE(
        SendmailTransport(program, 120s)
            .send({{QStringLiteral("a@x.fr")}, QStringLiteral("s"), QStringLiteral("b"), path}));
    QFile counted(count);
    ASSERT_TRUE(counted.open(QIODevice::ReadOnly));
    EXPECT_GT(counted.readAll().trimmed().toLongLong(), 200LL * 1024 * 1024 * 4 / 3)
        << "the whole attachment went through, base64-encoded";
}

TEST_F(SendmailTransportTest, TheAttachmentIsReadAsTheMessageIsWrittenNotBefore) {
    // The message is written into a pipe that this test drains. It stops
    // reading once the attachment's first line has come, which holds the
    // writer: by then it can have read no more of the file than one block of
    // its own, the block writer's and the pipe's worth, well under a MiB. The
    // file's second half, changed then, reaches the message only if the file
    // is read as the message is written, not held whole before.
    QByteArray bytes(8 * 1024 * 1024, Qt::Uninitialized);
    QRandomGenerator::global()->generate(reinterpret_cast<quint32*>(bytes.data()),
                                         reinterpret_cast<quint32*>(bytes.data() + bytes.size()));
    const QString path = file(QStringLiteral("releve.bin"), bytes);
    const UniqueFd attachment(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
    const UniqueFd rewriter(::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC));
    ASSERT_TRUE(attachment && rewriter);
    auto message = vorlane::sendora::buildMimeMessage(
        {{QStringLiteral("a@x.fr")}, QStringLiteral("s"), QStringLiteral("b"), path},
        attachment.get(), bytes.size());
    ASSERT_TRUE(message);
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    UniqueFd reader(ends[0]), writer(ends[1]);
    bool written = false;
    std::thread writing([&] {
        auto stream = vorlane::sendora::blockOutputStream(writer.get());
        written = g_mime_object_write_to_stream(GMIME_OBJECT(message.get()), nullptr,
                                                stream.get()) >= 0 &&
                  g_mime_stream_flush(stream.get()) == 0;
        writer.reset(); // the end of the message for the reader
    });
    QByteArray received;
    const auto readSome = [&] {
        char chunk[4096];
        const ssize_t got = ::read(reader.get(), chunk, sizeof chunk);
        if (got > 0)
            received.append(chunk, got);
        return got > 0 || (got < 0 && errno == EINTR);
    };
    const QByteArray firstLine = bytes.first(57).toBase64();
    while (!received.contains(firstLine) && readSome()) {
    }
    EXPECT_TRUE(received.contains(firstLine)) << "the attachment's first line never came";

    const qsizetype half = bytes.size() / 2;
    QByteArray changed = bytes;
    for (qsizetype i = half; i < changed.size(); ++i)
        changed[i] = static_cast<char>(~changed[i]);
    EXPECT_EQ(::pwrite(rewriter.get(), changed.constData() + half, changed.size() - half, half),
              changed.size() - half);

    while (readSome()) {
    }
    writing.join();
    EXPECT_TRUE(written);
    const auto parsed = parse(received.toStdString());
    ASSERT_TRUE(parsed);
    GMimeObject* top = g_mime_message_get_mime_part(parsed.get());
    ASSERT_TRUE(GMIME_IS_MULTIPART(top));
    GMimeObject* part = g_mime_multipart_get_part(GMIME_MULTIPART(top), 1);
    ASSERT_TRUE(GMIME_IS_PART(part));
    const QByteArray sent = decodedContent(GMIME_PART(part));
    ASSERT_EQ(sent.size(), bytes.size());
    EXPECT_TRUE(sent.first(half) == bytes.first(half)) << "the first half as it was";
    EXPECT_TRUE(sent.sliced(half) == changed.sliced(half))
        << "the second half as the file had it when the message was half written";
}

// The transport run by sendora_send_mail in a process of its own, stopped at
// chosen moments, and the stand-in sendmails that got a message from it.
class StoppedSenderTest : public SendmailTransportTest {
protected:
    void SetUp() override {
        // 8 MiB: some 11 MB of message, far more than a pipe or socket holds.
        bytes.resize(8 * 1024 * 1024);
        QRandomGenerator::global()->generate(
            reinterpret_cast<quint32*>(bytes.data()),
            reinterpret_cast<quint32*>(bytes.data() + bytes.size()));
        attachment = file(QStringLiteral("releve.bin"), bytes);
        ASSERT_TRUE(QDir().mkpath(tmp));
        // Notes its start, takes a moment as a busy sendmail may, then reads
        // its input to the end.
        sendmail = script(QStringLiteral("sendmail"),
                          "echo $$ >> '" + started.toLocal8Bit() + "'\nsleep 0.2\ncat > '" +
                              dir.path().toLocal8Bit() + "'/got-$$.eml");
    }

    // Starts the sender (through `wrapper` when given, a shell line that ends
    // with exec "$0" "$@"), lets `stop` act on its pid, and returns its wait
    // status once it and everything it started have ended: they all share its
    // standard output, which then reaches its end.
    int runSender(const std::function<void(pid_t)>& stop, const std::string& wrapper = {}) {
        int ends[2];
        EXPECT_EQ(::pipe2(ends, O_CLOEXEC), 0);
        UniqueFd reader(ends[0]), writer(ends[1]);
        vorlane::posix::SpawnOptions options;
        const std::string helper = vorlane::testing::toolFolder() + "/sendora_send_mail";
        options.argv = {helper, sendmail.toStdString(), attachment.toStdString(), "a@x.fr"};
        if (!wrapper.empty())
            options.argv.insert(options.argv.begin(), {"/bin/sh", "-c", wrapper});
        options.setEnv = {"TMPDIR=" + tmp.toStdString()};
        options.stdoutFd = writer.get();
        const pid_t pid = vorlane::posix::spawnProcess(options).pid;
        writer.reset();
        EXPECT_GT(pid, 0) << helper;
        if (pid <= 0)
            return -1;
        stop(pid);
        if (HasFatalFailure())
            ::kill(pid, SIGKILL);
        int status = -1;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        pollfd ended{reader.get(), POLLIN, 0};
        char byte;
        EXPECT_TRUE(::poll(&ended, 1, 60'000) == 1 && ::read(reader.get(), &byte, 1) == 0)
            << "a sendmail the sender started was still running after a minute";
        return status;
    }

    // The pids of the stand-ins started so far.
    QList<QByteArray> startedSendmails() {
        QFile f(started);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QList<QByteArray> pids = f.readAll().split('\n');
        pids.removeAll(QByteArray());
        return pids;
    }

    // What the stand-in of that pid got is the whole message: every byte of
    // the attachment, then the closing boundary.
    ::testing::AssertionResult gotTheWholeMessage(const QByteArray& pid) {
        QFile f(dir.filePath(QStringLiteral("got-%1.eml").arg(QString::fromLatin1(pid))));
        if (!f.open(QIODevice::ReadOnly))
            return ::testing::AssertionFailure()
                   << "sendmail " << pid.constData() << " got nothing";
        const QByteArray raw = f.readAll();
        const auto message = parse(raw.toStdString());
        GMimeObject* top = message ? g_mime_message_get_mime_part(message.get()) : nullptr;
        if (!top || !GMIME_IS_MULTIPART(top) ||
            g_mime_multipart_get_count(GMIME_MULTIPART(top)) != 2)
            return ::testing::AssertionFailure()
                   << "not the two-part message: " << raw.size() << " bytes";
        const QByteArray end =
            QByteArray("\n--") + g_mime_multipart_get_boundary(GMIME_MULTIPART(top)) + "--\n";
        GMimeObject* part = g_mime_multipart_get_part(GMIME_MULTIPART(top), 1);
        if (!GMIME_IS_PART(part) || decodedContent(GMIME_PART(part)) != bytes || !raw.endsWith(end))
            return ::testing::AssertionFailure() << "a cut message: " << raw.size() << " bytes";
        return ::testing::AssertionSuccess();
    }

    QByteArray bytes;
    QString attachment;
    const QString tmp = dir.filePath(QStringLiteral("tmp"));
    const QString started = dir.filePath(QStringLiteral("started"));
    QString sendmail;
};

// Killed at any moment, logged out (SIGTERM) or stopped with Ctrl+C in its
// terminal (SIGINT to its process group), the sender leaves either no
// sendmail or one that gets the whole message; never a cut message, and no
// file behind.
TEST_F(StoppedSenderTest, NoSendmailOrAWholeMessageWheneverTheSenderIsStopped) {
    using Clock = std::chrono::steady_clock;
    const auto untilStarted = [&](qsizetype before) {
        return vorlane::testing::waitUntil([&] { return startedSendmails().size() > before; }, 30s);
    };
    // Undisturbed first: how long the sender takes until sendmail starts.
    const auto start = Clock::now();
    Clock::duration writing{};
    const int undisturbed = runSender([&](pid_t) {
        ASSERT_TRUE(untilStarted(0)) << "the stand-in sendmail never started";
        writing = Clock::now() - start;
    });
    ASSERT_TRUE(WIFEXITED(undisturbed) && WEXITSTATUS(undisturbed) == 0) << undisturbed;
    ASSERT_EQ(startedSendmails().size(), 1);
    ASSERT_TRUE(gotTheWholeMessage(startedSendmails().back()));

    const struct {
        const char* name;
        double atWriting; // when to stop it, as a share of `writing`; < 0: once sendmail started
        int signal;
        bool group;
    } stops[] = {
        {"killed at once", 0, SIGKILL, false},
        {"killed a quarter in", 0.25, SIGKILL, false},
        {"killed half-way", 0.5, SIGKILL, false},
        {"killed three quarters in", 0.75, SIGKILL, false},
        {"logged out half-way", 0.5, SIGTERM, false},
        {"killed once sendmail started", -1, SIGKILL, false},
        {"Ctrl+C once sendmail started", -1, SIGINT, true},
    };
    for (const auto& stop : stops) {
        SCOPED_TRACE(stop.name);
        const qsizetype before = startedSendmails().size();
        const int status = runSender([&](pid_t pid) {
            if (stop.atWriting < 0)
                ASSERT_TRUE(untilStarted(before)) << "the stand-in sendmail never started";
            else
                std::this_thread::sleep_for(
                    std::chrono::duration_cast<Clock::duration>(writing * stop.atWriting));
            ::kill(stop.group ? -pid : pid, stop.signal);
        });
        EXPECT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
            << "the sender failed on its own: " << status;
        for (const QByteArray& pid : startedSendmails().mid(before))
            EXPECT_TRUE(gotTheWholeMessage(pid));
        EXPECT_TRUE(QDir(tmp).isEmpty()) << "the stopped sender left a file behind";
    }
}

// A write that fails (a full disk, here a file-size limit) or does not end
// before the limit fails the send before sendmail starts.
TEST_F(StoppedSenderTest, NothingStartsUnlessTheMessageIsWrittenWholeInTime) {
    const int limited = runSender([](pid_t) {}, "trap '' XFSZ; ulimit -f 2048; exec \"$0\" \"$@\"");
    EXPECT_TRUE(WIFEXITED(limited) && WEXITSTATUS(limited) == 1) << limited;
    EXPECT_FALSE(SendmailTransport(sendmail, 1ms)
                     .send({{QStringLiteral("a@x.fr")},
                            QStringLiteral("s"),
                            QStringLiteral("b"),
                            attachment}));
    EXPECT_TRUE(startedSendmails().isEmpty());
    EXPECT_TRUE(SendmailTransport(sendmail, 30s)
                    .send({{QStringLiteral("a@x.fr")},
                           QStringLiteral("s"),
                           QStringLiteral("b"),
                           attachment}));
    EXPECT_EQ(startedSendmails().size(), 1) << "the stand-in itself works";
}

} // namespace
