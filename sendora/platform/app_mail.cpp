// The send routine: shape the message, hand it over, turn every failure into false.
#include "sendora/platform/app_mail.h"

#include "sendora/rules/blanks.h"

#include <exception>

namespace vorlane::sendora {

bool EnvoiMail(MailTransport& transport, const QString& /*sender*/, const QString& recipients,
               const QString& subject, const QString& body, const QString& attachment) {
    try {
        const auto addresses = transportAddresses(recipients);
        if (!addresses)
            return false;
        OutgoingMail mail{*addresses, singleLineSubject(subject), body, trimBlanks(attachment)};
        return transport.send(mail);
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace vorlane::sendora
