// The built program under Xvfb: its window as a person sees it, a message
// typed and sent through the sendmail interface it is configured with, and
// the error box when that program hangs past the configured limit.
#include "common/twips.h"
#include "testing/x_display.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using namespace vorlane::testing;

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

    std::unique_ptr<ChildProcess> start(const QString& sendmail, const std::string& limit = {}) {
        std::vector<std::string> env{x.displayEnv(), "QT_QPA_PLATFORM=xcb",
                                     "VORLANE_ROOT=" + root.path().toStdString(),
                                     "VORLANE_SENDMAIL=" + sendmail.toStdString()};
        if (!limit.empty())
            env.push_back("VORLANE_SENDMAIL_TIMEOUT=" + limit);
        ProcessOptions options({binFolder() + "/sendora"}, env);
        options.stderrPath = artifactPath("sendora-program-stderr.txt");
        return std::make_unique<ChildProcess>(options);
    }

    void xdotool(std::vector<std::string> args) {
        args.insert(args.begin(), "xdotool");
        const auto r = runCommand(args, {x.displayEnv()});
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

    QTemporaryDir root;
    XvfbServer x;
};

const std::string kTitle = "^Envoi d'Emails via Outlook express !$";

TEST_F(SendoraProgram, ShowsTheMailWindowAndSendsWhatIsTyped) {
    const QString out = root.filePath(QStringLiteral("message.eml"));
    const QString args = root.filePath(QStringLiteral("args"));
    const auto program = start(sendmailScript("printf '%s\\n' \"$@\" > '" + args.toLocal8Bit() +
                                              "'\ncat > '" + out.toLocal8Bit() + "'"));
    const auto window = waitForWindow(x.display(), kTitle);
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

TEST_F(SendoraProgram, HangingTransportEndsInTheErrorBoxAtTheConfiguredLimit) {
    const auto program = start(sendmailScript("exec sleep 600"), "1");
    const auto window = waitForWindow(x.display(), kTitle);
    ASSERT_TRUE(window);
    typeMessage(*window);
    const auto box = waitForWindow(x.display(), "^Erreur !$", 30s);
    ASSERT_TRUE(box) << "no error box after the transport's limit";
    ASSERT_TRUE(grabWindow(x.display(), *box, artifactPath("sendora-send-error.png")));
    EXPECT_TRUE(program->running());
}

} // namespace
