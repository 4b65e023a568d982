// Address rules over any text: no crash, accepted addresses keep their
// promises, the list check agrees with its pieces, and what would reach
// sendmail holds no empty address and no control character.
#include "sendora/rules/address_checks.h"

#include "sendora/rules/blanks.h"
#include "sendora/rules/outgoing_mail.h"
#include "sendora/rules/send_checks.h"

#include <QString>
#include <QStringList>
#include <cstdio>
#include <cstdlib>

namespace {

using namespace vorlane::sendora;

void broken(const char* property, const QString& text) {
    std::fprintf(stderr, "broken property: %s\ninput: %s\n", property, text.toUtf8().constData());
    std::abort();
}

bool isAccented(char32_t c) {
    return (c >= 0xE0 && c <= 0xE5) || (c >= 0xE8 && c <= 0xF6) || (c >= 0xF9 && c <= 0xFD) ||
           c == 0xFF;
}

bool isForbidden(char32_t c) {
    static const QString forbidden = QString::fromUtf16(u",;#`'/*+:\\&<>~{}=)([]|?\u00a7");
    return c <= 0xFFFF && forbidden.contains(QChar(static_cast<char16_t>(c)));
}

bool isControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

void checkAddress(const QString& address) {
    if (!VerifieEmail(address))
        return;
    if (address.contains(QLatin1Char(' ')) || ChercheEspace(address))
        broken("accepted address holds a blank", address);
    if (address.count(QLatin1Char('@')) > 1)
        broken("accepted address holds more than one at sign", address);
    for (const char32_t c : address.toUcs4()) {
        const char32_t lower = QChar::toLower(c);
        if (isAccented(lower))
            broken("accepted address holds an accented letter", address);
        if (isForbidden(lower))
            broken("accepted address holds a forbidden character", address);
    }
}

void checkList(const QString& recipients) {
    bool everyPiece = true;
    for (const QString& piece : recipients.split(QLatin1Char(';')))
        everyPiece = everyPiece && VerifieEmail(trimBlanks(piece));
    const bool accepted = VerifieListeDestinataires(recipients);
    if (accepted && !everyPiece)
        broken("list accepted with a refused piece", recipients);
    // The window hands the list over trimmed; then the two must agree.
    if (recipients == trimBlanks(recipients) && accepted != everyPiece)
        broken("trimmed list refused although every piece passes", recipients);
}

void checkHandOver(const QString& recipients) {
    const MailFields fields = trimFields(
        {QString(), recipients, QStringLiteral("Objet"), QStringLiteral("Corps"), QString()});
    if (firstFailingCheck(fields))
        return;
    // Nothing here is a failure the window reports; an address list that
    // survives must be clean enough for sendmail's arguments and To.
    const auto addresses = transportAddresses(fields.recipients);
    if (!addresses)
        return;
    if (addresses->isEmpty())
        broken("send proceeds with no recipient", recipients);
    for (const QString& address : *addresses) {
        if (address.isEmpty())
            broken("empty recipient handed over", recipients);
        if (address.contains(QLatin1Char(';')))
            broken("recipient holds the separator", recipients);
        for (const char32_t c : address.toUcs4()) {
            if (isControl(c))
                broken("recipient holds a control character", recipients);
        }
    }
}

void checkSubject(const QString& subject) {
    const QString line = singleLineSubject(subject);
    if (line.contains(QLatin1Char('\r')) || line.contains(QLatin1Char('\n')))
        broken("subject still spans several lines", subject);
}

void checkAll(const QString& text) {
    checkAddress(text);
    checkAddress(trimBlanks(text));
    for (const QString& piece : text.split(QLatin1Char(';')))
        checkAddress(piece);
    checkList(text);
    checkList(trimBlanks(text));
    checkHandOver(text);
    checkSubject(text);
    (void)ChercheEspace(text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    const char* bytes = reinterpret_cast<const char*>(data);
    const auto length = static_cast<qsizetype>(size);
    checkAll(QString::fromUtf8(bytes, length));
    checkAll(QString::fromLatin1(bytes, length));
    return 0;
}
