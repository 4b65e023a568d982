// Quoting the name before the "@" as RFC 5322 needs it, so that a quote or a
// period out of place cannot merge the recipients of the To header.
#include "sendora/rules/mailbox_address.h"

namespace vorlane::sendora {
namespace {

// atext of RFC 5322, and every byte of a UTF-8 sequence (RFC 6532).
bool isAtomChar(char c) {
    static const QByteArray others = "!#$%&'*+-/=?^_`{|}~";
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x80 || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
           (c >= '0' && c <= '9') || others.contains(c);
}

bool isDotAtom(const QByteArray& text) {
    if (text.isEmpty() || text.startsWith('.') || text.endsWith('.') || text.contains(".."))
        return false;
    for (const char c : text) {
        if (c != '.' && !isAtomChar(c))
            return false;
    }
    return true;
}

} // namespace

QByteArray headerMailbox(const QString& address) {
    const QByteArray utf8 = address.toUtf8();
    const qsizetype at = utf8.lastIndexOf('@');
    const QByteArray local = at < 0 ? utf8 : utf8.left(at);
    const QByteArray domain = at < 0 ? QByteArray() : utf8.mid(at);
    if (isDotAtom(local))
        return utf8;
    QByteArray quoted = "\"";
    for (const char c : local) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + '"' + domain;
}

} // namespace vorlane::sendora
