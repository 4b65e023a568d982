// Key lists and values in the profile's buffer shapes.
#include "spoolet/rules/profile_rules.h"

namespace vorlane::spoolet {
namespace {
const QChar nulChar(u'\0');
}

QString profileKeyNamesBuffer(const QStringList& names, int size) {
    QString all;
    for (const auto& name : names) {
        all += name;
        all += nulChar;
    }
    // The list needs one more NUL to close it; without room for that the
    // profile cuts and reports size - 2.
    if (size < 2)
        return QString();
    if (all.size() + 1 > size)
        return all.left(size - 2);
    return all;
}

QString GetNextKey(QString& text) {
    const qsizetype nul = text.indexOf(nulChar);
    if (nul < 0)
        return QString();
    const QString name = text.left(nul);
    text.remove(0, nul + 1);
    return name;
}

QStringList keyNamesFromBuffer(QString keys) {
    QStringList names;
    while (!keys.isEmpty()) {
        const qsizetype before = keys.size();
        const QString name = GetNextKey(keys);
        if (keys.size() == before)
            break; // the cut last name: no NUL, no progress
        names.append(name);
    }
    return names;
}

QString profileValueBuffer(const QString& value, int size) {
    if (size < 1)
        return QString();
    QString buffer = value.left(size - 1);
    buffer += nulChar;
    buffer += QString(size - buffer.size(), u' ');
    return buffer;
}

PrinterPorts ParsePrinterPorts(const QString& value) {
    PrinterPorts out;
    const qsizetype first = value.indexOf(u',');
    if (first < 0)
        return out;
    out.driver = value.left(first);
    const qsizetype second = value.indexOf(u',', first + 1);
    if (second < 0)
        return out;
    out.port = value.mid(first + 1, second - first - 1);
    return out;
}

QString deviceValue(const QString& name, const QString& driver, const QString& port) {
    return name + u',' + driver + u',' + port;
}

} // namespace vorlane::spoolet
