// The address rules, scanned code point by code point with 1-based positions.
#include "sendora/rules/address_checks.h"

#include "sendora/rules/blanks.h"

#include <QList>
#include <QStringView>
#include <algorithm>
#include <array>

namespace vorlane::sendora {
namespace {

constexpr char16_t atSign = u'@';

// Position (1-based) of the first `needle` at or after `from`, or 0.
qsizetype positionFrom(QStringView text, QChar needle, qsizetype from) {
    const qsizetype index = text.indexOf(needle, from - 1);
    return index < 0 ? 0 : index + 1;
}

// True for the empty address, and for one with at least one character before
// its only at sign and a period after the at sign with at least one character
// between them. Nothing is required after that period, and periods before the
// at sign are not looked at.
bool shapeHolds(QStringView address) {
    if (address.isEmpty())
        return true;
    const qsizetype length = address.size();
    const qsizetype at = positionFrom(address, atSign, 1);
    // Without an at sign, `at` is 0 and this searches the whole address.
    const qsizetype second = positionFrom(address.right(length - at), atSign, 1);
    const qsizetype dot = positionFrom(address, QLatin1Char('.'), at + 1);
    return at > 1 && dot > 1 && length > 2 && dot - at > 1 && second == 0;
}

bool isAccented(char32_t c) {
    return (c >= 0xE0 && c <= 0xE5) || (c >= 0xE8 && c <= 0xF6) || (c >= 0xF9 && c <= 0xFD) ||
           c == 0xFF;
}

bool isForbidden(char32_t c) {
    static constexpr std::array<char32_t, 24> forbidden = {
        U',', U';', U'#', U'`', U'\'', U'/', U'*', U'+', U':', U'\\', U'&', U'<',
        U'>', U'~', U'{', U'}', U'=',  U')', U'(', U'[', U']', U'|',  U'?', U'\u00A7'};
    return std::find(forbidden.begin(), forbidden.end(), c) != forbidden.end();
}

// True when no character of the text, lower-cased, is in the set.
template <typename InSet> bool noneLowerCasedIn(const QString& text, InSet inSet) {
    const auto codePoints = text.toUcs4();
    return std::none_of(codePoints.begin(), codePoints.end(),
                        [&](char32_t c) { return inSet(QChar::toLower(c)); });
}

} // namespace

bool VerifieEmail(const QString& address) {
    // The address passes when it passes all four tests; each test looks at
    // the whole address on its own.
    const bool shape = shapeHolds(address);
    const bool noAccent = noneLowerCasedIn(address, isAccented);
    const bool noForbidden = noneLowerCasedIn(address, isForbidden);
    const bool noBlank = !ChercheEspace(address);
    return shape && noAccent && noForbidden && noBlank;
}

bool ChercheEspace(QString LETEXTE) {
    return !noneLowerCasedIn(LETEXTE, [](char32_t c) { return c == U' '; });
}

bool VerifieListeDestinataires(const QString& recipients) {
    if (!recipients.contains(QLatin1Char(';')))
        return VerifieEmail(recipients);
    return eachRecipientHolds(recipients,
                              [](QStringView piece) { return VerifieEmail(piece.toString()); });
}

bool eachRecipientHolds(QStringView recipients, const std::function<bool(QStringView)>& holds) {
    // The rest is a view into the recipients: copying it at every piece made
    // the check take time in the square of the list's length (seconds, in the
    // window's thread, for a request file near its bound).
    QStringView rest = recipients;
    while (!rest.isEmpty()) {
        const qsizetype semicolon = rest.indexOf(QLatin1Char(';'));
        const qsizetype end = semicolon < 0 ? rest.size() : semicolon;
        if (!holds(withoutEndBlanks(rest.first(end))))
            return false;
        rest = withoutEndBlanks(rest.sliced(std::min(end + 1, rest.size())));
    }
    return true;
}

} // namespace vorlane::sendora
