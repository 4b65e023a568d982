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
    case SendFailure::MailSystemMissing:
        return QStringLiteral("La messagerie de Windows (mapi32.dll) est introuvable : aucun "
                              "programme de courrier n'est installé.");
    case SendFailure::MailSystemIncomplete:
        return QStringLiteral("La messagerie de Windows (mapi32.dll) ne fournit pas l'envoi de "
                              "messages (MAPISendMail).");
    case SendFailure::NoMailClient:
        return QStringLiteral("Aucun programme de courrier par défaut ne prend les messages "
                              "des autres programmes : choisissez-en un dans les paramètres de "
                              "Windows.");
    case SendFailure::MailClientTimedOut:
        return QStringLiteral("La messagerie n'a pas répondu à temps : vérifiez dans ses "
                              "messages envoyés avant d'envoyer à nouveau.");
    case SendFailure::UserAborted:
        return QStringLiteral("L'envoi a été annulé dans la messagerie.");
    case SendFailure::LogonFailed:
        return QStringLiteral("La messagerie n'a pas pu ouvrir son compte par défaut.");
    case SendFailure::TooManyRecipients:
        return QStringLiteral("La messagerie refuse autant de destinataires.");
    case SendFailure::RecipientRefused:
        return QStringLiteral("La messagerie ne reconnaît pas l'un des destinataires.");
    case SendFailure::AttachmentTooLarge:
        return QStringLiteral("La pièce jointe « %1 » est trop grande pour la messagerie.")
            .arg(attachment);
    case SendFailure::MessageTooLarge:
        return QStringLiteral("Le message est trop long pour la messagerie.");
    case SendFailure::TextNotRepresentable:
        return QStringLiteral("La messagerie ne prend que les caractères de la page de code de "
                              "Windows, et le message en contient d'autres : remplacez-les.");
    case SendFailure::AttachmentNameNotRepresentable:
        return QStringLiteral("Le nom de la pièce jointe « %1 » contient des caractères que la "
                              "messagerie ne prend pas : renommez le fichier.")
            .arg(attachment);
    case SendFailure::MailClientOutOfSpace:
        return QStringLiteral("La messagerie manque de place sur le disque ou de mémoire.");
    case SendFailure::NetworkFailed:
        return QStringLiteral("La messagerie n'a pas pu joindre son serveur de courrier.");
    case SendFailure::MailClientFailed:
        return QStringLiteral("La messagerie a refusé le message sans en donner la raison.");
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
