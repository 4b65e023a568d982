// The send handler's checks: presence first, then the address rules.
#include "sendora/rules/send_checks.h"

#include "sendora/rules/address_checks.h"
#include "sendora/rules/blanks.h"

namespace vorlane::sendora {

MailFields trimFields(const MailFields& fields) {
    return {trimBlanks(fields.sender), trimBlanks(fields.recipients), trimBlanks(fields.subject),
            trimBlanks(fields.body), trimBlanks(fields.attachment)};
}

std::optional<QString> firstFailingCheck(const MailFields& trimmed) {
    if (trimmed.recipients.isEmpty())
        return kPasDeDestinataire;
    if (trimmed.subject.isEmpty())
        return kPasDeSujet;
    if (trimmed.body.isEmpty())
        return kPasDeMessage;
    if (!VerifieEmail(trimmed.sender))
        return kEmetteurIncorrect;
    if (!VerifieListeDestinataires(trimmed.recipients))
        return kDestinataireIncorrect;
    return std::nullopt;
}

QString fichierDestinatairesTropGrand(const QString& path) {
    return QStringLiteral("Le fichier des destinataires « %1 » dépasse 1 Mio : il n'a pas été lu. "
                          "Saisissez les destinataires.")
        .arg(path);
}

QString sendFailureMessage(MailServiceState service) {
    switch (service) {
    case MailServiceState::Missing:
        return kEchecEnvoi + QLatin1Char('\n') + kPasDeSendmail;
    case MailServiceState::NotExecutable:
        return kEchecEnvoi + QLatin1Char('\n') + kSendmailNonExecutable;
    case MailServiceState::Present:
        break;
    }
    return kEchecEnvoi;
}

} // namespace vorlane::sendora
