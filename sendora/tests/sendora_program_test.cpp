// The built program under Xvfb: its window as a person sees it, a message
// typed and sent through the sendmail interface it is configured with, and
// the error box when that program hangs past the configured limit, refuses
// the message or is missing, or when the message cannot be written whole under
// a file-size limit, with every field still holding what was typed.
#include "common/twips.h"
#include "sendora/tests/x_client.h"
#include "testing/x_display.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <signal.h>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using namespace vorlane::testing;
using vorlane::sendora::testing::answersPing;
using vorlane::sendora::testing::askToClose;
using vorlane::sendora::testing::primarySelection;

class SendoraProgram : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("vorlane")));
        QFile request(root.filePath(QStringLiteral("vorlane/Email.txt")));
        ASSERT_TRUE(request.open(QIODevice::WriteOnly));
        request.write("jean.dupont@exemple.fr;marie@exemple.fr");
    }

    // A sendmail stand-in that keeps its arguments and the message it reads.
    QString sendmailScript(const QByteArray& body) {
        const QString path = root.filePath(QStringLiteral("sendmail"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n" + body + "\n");
        f.close();
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    // fileSizeBlocks: the program runs under that file-size limit, set by the
    // shell's ulimit -f, in blocks of 512 bytes (dash) or 1024 (bash); 0 for none.
    std::unique_ptr<ChildProcess> start(const QString& sendmail, const std::string& limit = {},
                                        int fileSizeBlocks = 0) {
        std::vector<std::string> env{x.displayEnv(), "QT_QPA_PLATFORM=xcb",
                                     "VORLANE_ROOT=" + root.path().toStdString(),
                                     "VORLANE_SENDMAIL=" + sendmail.toStdString()};
        if (!limit.empty())
            env.push_back("VORLANE_SENDMAIL_TIMEOUT=" + limit);
        std::vector<std::string> argv{binFolder() + "/sendora"};
        if (fileSizeBlocks > 0)
            argv.insert(argv.begin(),
                        {"/bin/sh", "-c",
                         "ulimit -f " + std::to_string(fileSizeBlocks) + " && exec \"$0\" \"$@\""});
        ProcessOptions options(argv, env);
        options.stderrPath = artifactPath("sendora-program-stderr.txt");
        return std::make_unique<ChildProcess>(options);
    }

    void xdotool(std::vector<std::string> args) {
        args.insert(args.begin(), "xdotool");
        // xdotool reads the text to type in the locale's encoding: a user
        // without LANG (a bare system's login) has ASCII only, and "Entrée"
        // would not be typed.
        const auto r = runCommand(args, {x.displayEnv(), "LC_ALL=C.UTF-8"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
    }

    // Clicks at a point given in the window's twips.
    void clickAt(unsigned long window, double left, double top) {
        const QPoint p = vorlane::twipsPoint(left, top);
        xdotool({"mousemove", "--window", std::to_string(window), std::to_string(p.x()),
                 std::to_string(p.y()), "click", "1"});
    }

    void typeMessage(unsigned long window) {
        xdotool({"windowfocus", "--sync", std::to_string(window)});
        clickAt(window, 270 + 200, 4470 + 150); // sSujet
        xdotool({"type", "--delay", "5", "Essai de sendora"});
        clickAt(window, 270 + 200, 5160 + 300); // sMessage
        xdotool({"type", "--delay", "5", "Bonjour"});
        xdotool({"key", "Return"});
        xdotool({"type", "--delay", "5", "Fin"});
        xdotool({"key", "alt+e"});
    }

    // The lines of a file the stand-in writes, none when it is not there.
    QList<QByteArray> linesOf(const QString& path) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QList<QByteArray> lines = f.readAll().split('\n');
        lines.removeAll(QByteArray());
        return lines;
    }

    // A stand-in that notes its start in "started", holds the message until
    // the file "go" appears (for a minute at most), and then reads it whole
    // into message-<pid>.eml and its subject line into "subjects".
    QString heldStandIn() {
        QByteArray script = R"(echo $$ >> DIR/started
i=0
while [ ! -e DIR/go ] && [ $i -lt 1200 ]; do
  sleep 0.05; i=$((i + 1))
done
cat > DIR/message-$$.eml
grep -m1 '^Subject:' DIR/message-$$.eml >> DIR/subjects)";
        return sendmailScript(script.replace("DIR", "'" + root.path().toLocal8Bit() + "'"));
    }

    // Two pings answered: every input sent before them has been handled.
    void settle(unsigned long window) {
        for (int i = 0; i < 2; ++i)
            ASSERT_TRUE(answersPing(x.display(), window, 30s));
    }

    void release() {
        ASSERT_TRUE(QFile(root.filePath(QStringLiteral("go"))).open(QIODevice::WriteOnly));
    }

    QTemporaryDir root;
    XvfbServer x;
};

const std::string title = "^Envoi d'Emails via Outlook express !$";

// The shared libraries mapped into a running process.
QStringList mappedLibraries(pid_t pid) {
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    QStringList libraries;
    if (!maps.open(QIODevice::ReadOnly))
        return libraries;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const qsizetype slash = line.indexOf('/');
        if (slash >= 0 && !libraries.contains(QString::fromUtf8(line.mid(slash))))
            libraries << QString::fromUtf8(line.mid(slash));
    }
    return libraries;
}

TEST_F(SendoraProgram, TheWindowMapsWithoutTheMailLibrariesAndASendLoadsThem) {
    const QString out = root.filePath(QStringLiteral("message.eml"));
    const auto program = start(sendmailScript("cat > '" + out.toLocal8Bit() + "'"));
    const auto window = waitForWindow(x.display(), title);
    ASSERT_TRUE(window) << "the mail window never appeared";
    settle(*window);
    const auto mailLibraries = [&] {
        QStringList found;
        for (const QString& library : mappedLibraries(program->pid()))
            for (const char* name : {"libgmime", "libgio", "libgpgme", "sendora-mail.so"})
                if (library.contains(QLatin1String(name)))
                    found << library;
        return found;
    };
    EXPECT_TRUE(mailLibraries().isEmpty()) << mailLibraries().join(u' ').toStdString();

    typeMessage(*window);
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (QFile(out).size() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(50ms);
    ASSERT_GT(QFile(out).size(), 0) << "the message never reached sendmail";
    EXPECT_FALSE(mailLibraries().isEmpty()) << "the send did not go through the mail module";
}

TEST_F(SendoraProgram, ShowsTheMailWindowAndSendsWhatIsTyped) {
    const QString out = root.filePath(QStringLiteral("message.eml"));
    const QString args = root.filePath(QStringLiteral("args"));
    const auto program = start(sendmailScript("printf '%s\\n' \"$@\" > '" + args.toLocal8Bit() +
                                              "'\ncat > '" + out.toLocal8Bit() + "'"));
    const auto window = waitForWindow(x.display(), title);
    ASSERT_TRUE(window) << "the mail window never appeared";

    const std::string png = artifactPath("sendora-window.png");
    ASSERT_TRUE(grabWindow(x.display(), *window, png));
    const QImage shot(QString::fromStdString(png));
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(shot.size(), vorlane::twipsSize(10176, 8244));

    typeMessage(*window);
    ASSERT_TRUE(waitUntil([&] { return QFile(out).size() > 0 && QFile::exists(args); }, 15s))
        << "nothing reached the sendmail interface";
    ASSERT_TRUE(waitUntil(
        [&] {
            QFile f(out);
            return f.open(QIODevice::ReadOnly) && f.readAll().contains("Fin");
        },
        10s));
    QFile argsFile(args);
    ASSERT_TRUE(argsFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(argsFile.readAll(), QByteArray("-i\n--\njean.dupont@exemple.fr\nmarie@exemple.fr\n"));
    QFile message(out);
    ASSERT_TRUE(message.open(QIODevice::ReadOnly));
    const QByteArray text = message.readAll();
    EXPECT_TRUE(text.contains("Subject: Essai de sendora\n")) << text.constData();
    EXPECT_TRUE(text.contains("To: jean.dupont@exemple.fr, marie@exemple.fr\n"))
        << text.constData();
    EXPECT_TRUE(text.contains("\n\nBonjour\nFin")) << text.constData();

    // A successful send shows no box and the window stays.
    EXPECT_FALSE(waitForWindow(x.display(), "^Erreur !$", 1s));
    EXPECT_TRUE(program->running());
}

TEST_F(SendoraProgram, EnterPressesTheFocusedButtonAndMakesANewLineInTheMessage) {
    const QString out = root.filePath(QStringLiteral("message.eml"));
    const auto program = start(sendmailScript("cat > '" + out.toLocal8Bit() + "'"));
    const auto window = waitForWindow(x.display(), title);
    ASSERT_TRUE(window) << "the mail window never appeared";
    xdotool({"windowfocus", "--sync", std::to_string(*window)});
    clickAt(*window, 270 + 200, 4470 + 150); // sSujet
    xdotool({"type", "--delay", "5", "Par Entrée"});
    xdotool({"key", "Return"});              // a single-line field keeps it: nothing is sent
    clickAt(*window, 270 + 200, 5160 + 300); // sMessage
    xdotool({"type", "--delay", "5", "Bonjour"});
    xdotool({"key", "Return"});
    xdotool({"type", "--delay", "5", "Fin"});
    settle(*window);
    EXPECT_FALSE(QFile::exists(out)) << "Enter in a field sent the message";
    xdotool({"key", "Tab"}); // from the message to "&Envoyer"
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitUntil([&] { return QFile(out).size() > 0; }, 15s))
        << "Enter on the focused Envoyer sent nothing";
    QFile message(out);
    ASSERT_TRUE(message.open(QIODevice::ReadOnly));
    const QByteArray text = message.readAll();
    EXPECT_TRUE(text.contains("Bonjour\nFin")) << text.toStdString();
    EXPECT_TRUE(program->running());
}

TEST_F(SendoraProgram, PressesDuringASlowHandOverSendOneMessageAndTheWindowAnswersPings) {
    const auto program = start(heldStandIn());
    const auto window = waitForWindow(x.display(), title);
    ASSERT_TRUE(window) << "the mail window never appeared";
    typeMessage(*window); // ends with Alt+E
    const QString started = root.filePath(QStringLiteral("started"));
    ASSERT_TRUE(waitUntil([&] { return !linesOf(started).isEmpty(); }, 15s))
        << "nothing reached the sendmail interface";

    EXPECT_TRUE(answersPing(x.display(), *window, 10s))
        << "the window does not answer a window manager's ping during the hand-over";
    xdotool({"key", "alt+e"});
    clickAt(*window, 8550 + 700, 7680 + 180); // "&Envoyer"
    xdotool({"key", "alt+e"});
    xdotool({"key", "Return"});
    settle(*window);
    release();

    const QString subjects = root.filePath(QStringLiteral("subjects"));
    ASSERT_TRUE(waitUntil([&] { return !linesOf(subjects).isEmpty(); }, 15s));
    settle(*window);
    EXPECT_TRUE(
        waitUntil([&] { return linesOf(subjects).size() >= linesOf(started).size(); }, 10s));
    EXPECT_EQ(linesOf(subjects), QList<QByteArray>{"Subject: Essai de sendora"});
    EXPECT_EQ(linesOf(started).size(), 1);
    EXPECT_TRUE(program->running());
}

TEST_F(SendoraProgram, ClosingDuringAHandOverWaitsUntilTheMessageIsWhole) {
    const auto program = start(heldStandIn());
    const auto window = waitForWindow(x.display(), title);
    ASSERT_TRUE(window) << "the mail window never appeared";
    typeMessage(*window);
    const QString started = root.filePath(QStringLiteral("started"));
    ASSERT_TRUE(waitUntil([&] { return !linesOf(started).isEmpty(); }, 15s))
        << "nothing reached the sendmail interface";

    ASSERT_TRUE(askToClose(x.display(), *window));
    settle(*window);
    EXPECT_TRUE(program->running()) << "the program ended in the middle of the hand-over";
    release();
    const auto status = program->waitFor(30s);
    ASSERT_TRUE(status) << "the program did not end once the message was handed over";
    EXPECT_EQ(ChildProcess::exitCode(*status), 0);
    QFile message(root.filePath(
        QStringLiteral("message-%1.eml").arg(QString::fromLatin1(linesOf(started).value(0)))));
    ASSERT_TRUE(message.open(QIODevice::ReadOnly));
    EXPECT_TRUE(message.readAll().contains("\n\nBonjour\nFin")) << "the message was cut";
}

// Where a message box's text lies in its screenshot: the near-black pixels
// above its buttons (the stop icon is red and white).
QRect textArea(const QImage& shot) {
    QRect area;
    for (int y = 0; y < shot.height() * 2 / 3; ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (qGray(shot.pixel(x, y)) < 80 && qRed(shot.pixel(x, y)) < 80)
                area |= QRect(x, y, 1, 1);
    return area;
}

TEST_F(SendoraProgram, AMissingSendmailIsNamedOnTheErrorBoxsSecondLine) {
    const auto program = start(root.filePath(QStringLiteral("no-such-sendmail")));
    const auto window = waitForWindow(x.display(), title);
    ASSERT_TRUE(window) << "the mail window never appeared";
    typeMessage(*window);
    const auto box = waitForWindow(x.display(), "^Erreur !$", 30s);
    ASSERT_TRUE(box) << "no error box";
    const std::string png = artifactPath("sendora-error-no-sendmail.png");
    ASSERT_TRUE(grabWindow(x.display(), *box, png));
    const QRect text = textArea(QImage(QString::fromStdString(png)));
    ASSERT_FALSE(text.isEmpty()) << "no text in the box";

    // Select the box's whole text with the mouse and read it back.
    const std::string id = std::to_string(*box);
    xdotool(
        {"mousemove", "--window", id, std::to_string(text.left()), std::to_string(text.top() + 3)});
    xdotool({"mousedown", "1"});
    xdotool({"mousemove", "--window", id, std::to_string(text.right() + 4),
             std::to_string(text.bottom())});
    xdotool({"mouseup", "1"});
    settle(*box);
    const auto selected = primarySelection(x.display(), 10s);
    ASSERT_TRUE(selected) << "the box's text could not be selected";
    EXPECT_EQ(*selected,
              QString::fromUtf16(u"Une erreur est survenue lors de l'envoit du message !\n"
                                 u"Aucun programme d'envoi de courrier (sendmail) n'est "
                                 u"install\u00e9.")
                  .toStdString());
    EXPECT_TRUE(program->running());
}

// The ways the sendmail interface can fail. Each stand-in fails until the
// file "ok" appears next to it; then it keeps what it is given, so that a
// second press of "&Envoyer" shows what the fields still hold.
struct Fault {
    const char* name;
    QByteArray failing;     // the stand-in's behaviour until "ok" exists; empty: no program at all
    std::string limit;      // VORLANE_SENDMAIL_TIMEOUT
    int fileSizeBlocks = 0; // a file-size limit smaller than the message: the
                            // attachment is 1 MiB until "ok" exists
};

void PrintTo(const Fault& fault, std::ostream* out) {
    *out << fault.name;
}

class SendoraTransportFault : public SendoraProgram, public ::testing::WithParamInterface<Fault> {
protected:
    QString path(const char* name) const { return root.filePath(QString::fromLatin1(name)); }
    QByteArray local(const char* name) const { return "'" + path(name).toLocal8Bit() + "'"; }

    void writeStandIn(const QByteArray& failing) {
        sendmailScript("if [ -e " + local("ok") + " ]; then\n  printf '%s\\n' \"$@\" > " +
                       local("args") + "\n  exec cat > " + local("message.eml") + "\nfi\n" +
                       failing);
    }

    // Types into every field the way a user does: more recipients after the
    // ones read at start-up, a subject, two lines of message, an attachment.
    void typeEveryField(unsigned long window) {
        xdotool({"windowfocus", "--sync", std::to_string(window)});
        clickAt(window, 270 + 6000, 3450 + 150); // sDestinataires
        xdotool({"key", "End"});
        xdotool({"type", "--delay", "5", ";paul@exemple.fr"});
        clickAt(window, 270 + 200, 4470 + 150); // sSujet
        xdotool({"type", "--delay", "5", "Compte rendu"});
        clickAt(window, 270 + 200, 5160 + 300); // sMessage
        xdotool({"type", "--delay", "5", "Premier jet"});
        xdotool({"key", "Return"});
        xdotool({"type", "--delay", "5", "A garder"});
        clickAt(window, 4830 + 120 + 200, 1080 + 120 + 150); // sPiece
        xdotool({"type", "--delay", "5", attachment.toStdString()});
    }

    void press(unsigned long window, const std::string& keys) {
        xdotool({"windowfocus", "--sync", std::to_string(window)});
        xdotool({"key", keys});
    }

    QString attachment = path("notes.txt");
};

const QByteArray attachmentBase64 = QByteArray("contenu").toBase64();

TEST_P(SendoraTransportFault, ShowsTheErrorAndKeepsWhatWasTyped) {
    const Fault& fault = GetParam();
    const auto writeAttachment = [&](const QByteArray& content) {
        QFile notes(attachment);
        ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
        ASSERT_EQ(notes.write(content), content.size());
    };
    writeAttachment(fault.fileSizeBlocks ? QByteArray(1 << 20, 'x') : QByteArray("contenu"));
    const QString sendmail = path("sendmail");
    if (!fault.failing.isEmpty())
        writeStandIn(fault.failing);
    const auto program = start(sendmail, fault.limit, fault.fileSizeBlocks);
    const auto window = waitForWindow(x.display(), title);
    ASSERT_TRUE(window) << "the mail window never appeared";

    typeEveryField(*window);
    press(*window, "alt+e");
    std::optional<unsigned long> box;
    waitUntil(
        [&] {
            box = waitForWindow(x.display(), "^Erreur !$", 200ms);
            return box || !program->running();
        },
        30s);
    if (const auto ended = program->waitFor(0ms))
        FAIL() << "the program ended (status " << ChildProcess::exitCode(*ended) << ") for "
               << fault.name;
    ASSERT_TRUE(box) << "no error box for " << fault.name;
    ASSERT_TRUE(grabWindow(x.display(), *box,
                           artifactPath(std::string("sendora-error-") + fault.name + ".png")));
    EXPECT_TRUE(program->running());
    EXPECT_FALSE(QFile::exists(path("message.eml")));
    if (!fault.limit.empty()) {
        QFile pidFile(path("pid"));
        ASSERT_TRUE(pidFile.open(QIODevice::ReadOnly)) << "the hanging stand-in never started";
        const pid_t pid = pidFile.readAll().trimmed().toInt();
        ASSERT_GT(pid, 0);
        EXPECT_NE(kill(pid, 0), 0) << "the hanging sendmail was left running";
    }
    if (fault.fileSizeBlocks) {
        EXPECT_FALSE(QFile::exists(path("started")))
            << "sendmail was started on a message that was not written whole";
        writeAttachment("contenu"); // small enough for the limit, which stays
    }

    // The mail system works again: the same press sends what is still typed.
    if (fault.failing.isEmpty())
        writeStandIn("exit 1");
    ASSERT_TRUE(QFile(path("ok")).open(QIODevice::WriteOnly));
    press(*box, "Return");
    ASSERT_TRUE(waitUntil([&] { return !waitForWindow(x.display(), "^Erreur !$", 200ms); }, 10s))
        << "the error box stayed";
    press(*window, "alt+e");
    ASSERT_TRUE(waitUntil(
        [&] {
            QFile f(path("message.eml"));
            return f.open(QIODevice::ReadOnly) && f.readAll().contains(attachmentBase64);
        },
        15s))
        << "nothing reached the sendmail interface after the fault";
    EXPECT_TRUE(program->running());
    QFile argsFile(path("args"));
    ASSERT_TRUE(argsFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(argsFile.readAll(),
              QByteArray("-i\n--\njean.dupont@exemple.fr\nmarie@exemple.fr\npaul@exemple.fr\n"));
    QFile message(path("message.eml"));
    ASSERT_TRUE(message.open(QIODevice::ReadOnly));
    const QByteArray text = message.readAll();
    EXPECT_TRUE(text.contains("Subject: Compte rendu\n")) << text.constData();
    EXPECT_TRUE(text.contains("Premier jet\nA garder")) << text.constData();
    EXPECT_TRUE(text.contains("filename=notes.txt")) << text.constData();
    EXPECT_FALSE(text.contains(root.path().toLocal8Bit())) << "the attachment's folder leaked";
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SendoraTransportFault,
    ::testing::Values(
        // Hangs past the lowered limit without reading the message.
        Fault{"hangs", "echo $$ > \"$(dirname \"$0\")/pid\"\nexec sleep 600", "1"},
        // Reads the message, then refuses it.
        Fault{"exits_non_zero", "cat > /dev/null\nexit 75", {}},
        // VORLANE_SENDMAIL names a program that does not exist (yet).
        Fault{"missing", {}, {}},
        // A file-size limit of 128 blocks (64 KiB under dash) that
        // the message, with its 1 MiB attachment, goes past.
        Fault{"file_size_limit", "touch \"${0%/*}/started\"\nexit 1", {}, 128}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
