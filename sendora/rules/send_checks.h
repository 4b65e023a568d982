// The checks that the send button runs, in their order, and the messages the
// mail window shows.
#pragma once

#include "sendora/rules/mail_service_state.h"

#include <QString>
#include <optional>

namespace vorlane::sendora {

// The five fields of the mail window as the send handler reads them.
struct MailFields {
    QString sender;
    QString recipients;
    QString subject;
    QString body;
    QString attachment;
};

inline const QString titreErreur = QStringLiteral("Erreur !");
inline const QString pasDeDestinataire = QStringLiteral("Pas de destinataire(s) !");
inline const QString pasDeSujet = QStringLiteral("Pas de sujet !");
inline const QString pasDeMessage = QStringLiteral("Pas de message !");
inline const QString emetteurIncorrect =
    QStringLiteral("L'adresse email de l'expéditeur est incorrecte !");
inline const QString destinataireIncorrect =
    QStringLiteral("L'adresse email de l'un des destinataire(s) est incorrecte !");
inline const QString echecEnvoi =
    QStringLiteral("Une erreur est survenue lors de l'envoit du message !");
inline const QString pasDeSendmail =
    QStringLiteral("Aucun programme d'envoi de courrier (sendmail) n'est installé.");
inline const QString sendmailNonExecutable =
    QStringLiteral("Le programme d'envoi de courrier (sendmail) ne peut pas être lancé.");

// Shown at start-up when the request file holds more than its bound; the
// recipients field then stays empty.
QString fichierDestinatairesTropGrand(const QString& path);

// Every field with its U+0020 blanks removed at both ends.
MailFields trimFields(const MailFields& fields);

// The message of the first failing check on trimmed fields, or nothing when
// the message may go to the mail transport.
std::optional<QString> firstFailingCheck(const MailFields& trimmed);

// The box text after a failed send: echecEnvoi, with a second line naming
// the cause when the mail service is not there, or else when the message's
// attachment (trimmed path `attachment`) or subject kept it from going out.
QString sendFailureMessage(MailServiceState service, SendFailure failure = SendFailure::Unexplained,
                           const QString& attachment = {});

} // namespace vorlane::sendora
