// File names in header parameters: never a raw control character, quote or
// byte outside ASCII, so that a name cannot end its header or add one.
#include "sendora/rules/attachment_name.h"

namespace vorlane::sendora {
namespace {

bool isPrintableAscii(const QByteArray& utf8) {
    for (const char c : utf8) {
        if (c < 0x20 || c > 0x7E)
            return false;
    }
    return true;
}

// A token of RFC 2045 stands unquoted, as GMime writes it.
bool isToken(const QByteArray& ascii) {
    static const QByteArray specials = " ()<>@,;:\\\"/[]?=";
    if (ascii.isEmpty())
        return false;
    for (const char c : ascii) {
        if (specials.contains(c))
            return false;
    }
    return true;
}

QByteArray quoted(const QByteArray& ascii) {
    if (isToken(ascii))
        return ascii;
    QByteArray out = "\"";
    for (const char c : ascii) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + '"';
}

// RFC 2231's attribute characters: every other byte is written as %XX.
bool isAttributeChar(char c) {
    static const QByteArray others = "!#$&+-.^_`|~";
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           others.contains(c);
}

} // namespace

QByteArray filenameParameter(const QString& name) {
    const QByteArray utf8 = name.toUtf8();
    if (isPrintableAscii(utf8))
        return "filename=" + quoted(utf8);
    QByteArray out = "filename*=UTF-8''";
    for (const char c : utf8) {
        if (isAttributeChar(c))
            out += c;
        else
            out += '%' + QByteArray(1, c).toHex().toUpper();
    }
    return out;
}

QByteArray nameParameter(const QString& name) {
    const QByteArray whole = name.toUtf8();
    if (isPrintableAscii(whole))
        return "name=" + quoted(whole);
    // 45 bytes make 60 base64 characters: with "=?UTF-8?B?" and "?=", 72.
    constexpr qsizetype maxChunk = 45;
    QByteArray words;
    QByteArray chunk;
    const auto flush = [&] {
        if (!words.isEmpty())
            words += ' ';
        words += "=?UTF-8?B?" + chunk.toBase64() + "?=";
        chunk.clear();
    };
    for (qsizetype at = 0; at < name.size();) {
        // One character, with both halves of a surrogate pair.
        const qsizetype length = name.at(at).isHighSurrogate() && at + 1 < name.size() ? 2 : 1;
        const QByteArray character = name.mid(at, length).toUtf8();
        if (chunk.size() + character.size() > maxChunk)
            flush();
        chunk += character;
        at += length;
    }
    if (!chunk.isEmpty())
        flush();
    return "name=\"" + words + '"';
}

} // namespace vorlane::sendora
