// Shaping the window's texts into what the transport hands over.
#include "sendora/rules/outgoing_mail.h"

#include <QRegularExpression>

namespace vorlane::sendora {

std::optional<QStringList> transportAddresses(const QString& recipients) {
    QStringList addresses;
    for (const QString& piece : recipients.split(QLatin1Char(';'))) {
        const QString address = piece.trimmed();
        if (address.isEmpty())
            continue;
        for (const QChar c : address) {
            if (c.category() == QChar::Other_Control)
                return std::nullopt;
        }
        addresses.append(address);
    }
    if (addresses.isEmpty())
        return std::nullopt;
    return addresses;
}

QString singleLineSubject(const QString& subject) {
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QString line = subject;
    return line.replace(lineBreak, QStringLiteral(" "));
}

} // namespace vorlane::sendora
