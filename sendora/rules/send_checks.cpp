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
        return pasDeDestinataire;
    if (trimmed.subject.isEmpty())
        return pasDeSujet;
    if (trimmed.body.isEmpty())
        return pasDeMessage;
    if (!VerifieEmail(trimmed.sender))
        return emetteurIncorrect;
    if (!VerifieListeDestinataires(trimmed.recipients))
        return destinataireIncorrect;
    return std::nullopt;
}

QString fichierDestinatairesTropGrand(const QString& path) {
    return QStringLiteral("Le fichier des destinataires « %1 » dépasse 1 Mio : il n'a pas été lu. "
                          "Saisissez les destinataires.")
        .arg(path);
}

namespace {

// The second line for a cause in the message, or nothing.
QString failureLine(SendFailure failure, const QString& attachment) {
    switch (failure) {
    case SendFailure::AttachmentMissing:
        return QStringLiteral("La pièce jointe « %1 » est introuvable.").arg(attachment);
    case SendFailure::AttachmentIsFolder:
        return QStringLiteral("La pièce jointe « %1 » est un dossier, pas un fichier.")
            .arg(attachment);
    case SendFailure::AttachmentNotAFile:
        return QStringLiteral("La pièce jointe « %1 » n'est pas un fichier ordinaire "
                              "(périphérique, tube ou socket).")
            .arg(attachment);
    case SendFailure::AttachmentUnreadable:
        return QStringLiteral("La pièce jointe « %1 » ne peut pas être lue.").arg(attachment);
    case SendFailure::AttachmentChanged:
        return QStringLiteral("La pièce jointe « %1 » a changé de taille pendant l'envoi : "
                              "rien n'a été envoyé.")
            .arg(attachment);
    case SendFailure::SubjectHoldsNul:
        return QStringLiteral("Le sujet contient un caractère nul, qu'un message ne peut pas "
                              "porter : retirez-le.");
    case SendFailure::MailModuleMissing:
        return QStringLiteral("Le module d'envoi de sendora (sendora-mail.so) ne peut pas être "
                              "chargé : réinstallez le programme.");
    case SendFailure::Unexplained:
        break;
    }
    return {};
}

} // namespace

QString sendFailureMessage(MailServiceState service, SendFailure failure,
                           const QString& attachment) {
    switch (service) {
    case MailServiceState::Missing:
        return echecEnvoi + QLatin1Char('\n') + pasDeSendmail;
    case MailServiceState::NotExecutable:
        return echecEnvoi + QLatin1Char('\n') + sendmailNonExecutable;
    case MailServiceState::Present:
        break;
    }
    const QString line = failureLine(failure, attachment);
    return line.isEmpty() ? echecEnvoi : echecEnvoi + QLatin1Char('\n') + line;
}

} // namespace vorlane::sendora
