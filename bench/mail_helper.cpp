// vorlane_bench_mail <sendmail> <attachment>: one EnvoiMail through the real
// sendmail transport, so that the benchmark reads the hand-over's own peak memory.
#include "sendora/platform/app_mail.h"
#include "sendora/platform/sendmail_transport.h"

#include <QString>

int main(int argc, char** argv) {
    if (argc != 3)
        return 2;
    vorlane::sendora::SendmailTransport transport(QString::fromLocal8Bit(argv[1]),
                                                  std::chrono::minutes(5));
    const QString address = QStringLiteral("bench@localhost");
    const bool sent = vorlane::sendora::EnvoiMail(
        transport, address, address, QStringLiteral("Pièce jointe"),
        QStringLiteral("Le fichier est joint.\n"), QString::fromLocal8Bit(argv[2]));
    return sent ? 0 : 1;
}
