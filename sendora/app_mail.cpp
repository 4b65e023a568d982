// The send routine: shape the message, hand it over, turn every failure into false.
#include "sendora/app_mail.h"

#include "sendora/blanks.h"

#include <exception>

namespace AppMail {

bool EnvoiMail(sendora::MailTransport& transport, const QString& /*sender*/,
               const QString& recipients, const QString& subject, const QString& body,
               const QString& attachment) {
    try {
        const auto addresses = sendora::transportAddresses(recipients);
        if (!addresses)
            return false;
        sendora::OutgoingMail mail{*addresses, sendora::singleLineSubject(subject), body,
                                   sendora::trimBlanks(attachment)};
        return transport.send(mail);
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace AppMail
