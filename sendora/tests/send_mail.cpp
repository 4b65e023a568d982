// sendora_send_mail <sendmail> <attachment> <address>: one message through the
// real sendmail transport, in a process of its own that a test may stop
// midway. Exit status 0 when the message was handed over, 1 when not.
#include "sendora/platform/sendmail_transport.h"

#include <QString>
#include <chrono>

int main(int argc, char** argv) {
    if (argc != 4)
        return 2;
    vorlane::sendora::SendmailTransport transport(QString::fromLocal8Bit(argv[1]),
                                                  std::chrono::minutes(1));
    const bool sent = transport.send({{QString::fromLocal8Bit(argv[3])},
                                      QStringLiteral("Relevé"),
                                      QStringLiteral("Le fichier est joint.\n"),
                                      QString::fromLocal8Bit(argv[2])});
    return sent ? 0 : 1;
}
