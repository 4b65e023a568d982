// sendora: the recipients come from Email.txt, the demo types a subject, a
// message and an attachment path and presses Alt+E; the sandbox's sendmail
// keeps the message beside the screenshots.
#include "demo/steps.h"
#include "testing/child_process.h"
#include "testing/x_display.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace vorlane::demo {
namespace {

std::string headerLine(const std::string& message, const std::string& name) {
    std::istringstream lines(message);
    std::string line;
    while (std::getline(lines, line))
        if (line.rfind(name, 0) == 0)
            return line;
    return {};
}

// The path as one word of a shell command, whatever it holds: the build
// folder is wherever the user put the sources.
std::string shellQuoted(const std::string& path) {
    std::string quoted = "'";
    for (const char c : path)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Types the text line by line: xdotool's own handling of line breaks is not
// reliable, a Return key is.
void typeText(const std::string& display, const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    bool first = true;
    while (std::getline(lines, line)) {
        if (!first)
            xdo(display, {"key", "Return"});
        first = false;
        if (!line.empty())
            xdo(display, {"type", "--delay", "5", line});
    }
}

// Gives the accented letters the demo types keys of their own on the test
// display's keyboard. Left to itself, xdotool remaps a key for each such
// letter while typing, which loses letters when the machine is busy.
void mapAccentedLetters(const std::string& display) {
    const auto keymap = testing::runCommand({"xmodmap", "-pke"}, {"DISPLAY=" + display});
    std::vector<std::string> freeKeycodes;
    std::istringstream lines(keymap.out);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string keycode, number, equals, keysym;
        if (words >> keycode >> number >> equals && !(words >> keysym))
            freeKeycodes.push_back(number);
    }
    const char* letters[] = {"eacute Eacute", "egrave Egrave", "agrave Agrave",
                             "ocircumflex Ocircumflex"};
    for (size_t i = 0; i < std::size(letters) && i < freeKeycodes.size(); ++i)
        testing::runCommand({"xmodmap", "-e", "keycode " + freeKeycodes[i] + " = " + letters[i]},
                            {"DISPLAY=" + display});
}

} // namespace

bool runSendora(Sandbox& sandbox) {
    // The window only accepts addresses with a domain, which a real MTA would
    // send off the machine: the demo's sendmail keeps the message beside the
    // screenshots instead, where the demo reads it back and the user can open
    // it afterwards. Nothing else changes (no mailbox, no account, no MTA
    // setting).
    const std::string captured = std::filesystem::absolute(sandbox.out() / "message.eml").string();
    std::filesystem::remove(captured);
    const auto relay = sandbox.root() / "demo-sendmail";
    const std::string quoted = shellQuoted(captured);
    sandbox.writeFile(relay, "#!/bin/sh\ncat > " + quoted + ".part && mv " + quoted + ".part " +
                                 quoted + "\n");
    std::filesystem::permissions(relay, std::filesystem::perms::owner_all);
    std::vector<std::string> env = sandbox.environment();
    env.push_back("VORLANE_SENDMAIL=" + relay.string());

    const std::string recipients = "claire.martin@vorlane.example;paul.durand@vorlane.example";
    sandbox.writeFile(sandbox.root() / "vorlane" / "Email.txt", recipients);
    const auto attachment = sandbox.root() / "documents" / "devis-2026-12.txt";
    sandbox.writeFile(attachment, "Devis n° 2026-12 : 3 postes, installation comprise.\n");
    std::printf("   Email.txt : %s\n", recipients.c_str());

    testing::XvfbServer x("1024x768x24");
    env.push_back(x.displayEnv());
    mapAccentedLetters(x.display());
    testing::ChildProcess sendora(testing::ProcessOptions({sandbox.program("sendora")}, env));
    const unsigned long window =
        waitForProgramWindow(x.display(), "^Envoi d'Emails via Outlook express !$");
    sleepMs(300);

    clickAtTwips(x.display(), window, 1000, 4620); // sSujet
    typeText(x.display(), "Réunion de décembre");
    clickAtTwips(x.display(), window, 3000, 6000); // sMessage
    typeText(x.display(), "Bonjour,\nVoici le devis demandé.\nÀ bientôt.");
    clickAtTwips(x.display(), window, 6000, 1350); // sPiece, inside Picture1
    typeText(x.display(), attachment.string());
    sleepMs(200);
    screenshot(sandbox, x.display(), window, "sendora");

    xdo(x.display(), {"key", "alt+e"});
    std::optional<std::string> message;
    testing::waitUntil([&] { return std::filesystem::exists(captured); }, std::chrono::seconds(20));
    std::ifstream in(captured, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!text.str().empty()) {
        message = text.str();
        std::printf("   remis au sendmail du bac à sable, gardé dans %s\n", captured.c_str());
    }
    if (!message) {
        std::printf("   ÉCHEC : aucun message remis\n");
        return false;
    }
    std::printf("   %s\n", headerLine(*message, "To:").c_str());
    std::printf("   %s\n", headerLine(*message, "Subject:").c_str());
    const bool hasAttachment = message->find("filename") != std::string::npos;
    std::printf("   pièce jointe : %s\n", hasAttachment ? "présente" : "ABSENTE");
    return hasAttachment;
}

} // namespace vorlane::demo
