// The message as the mail transport takes it, and the rules that shape it.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace vorlane::sendora {

struct OutgoingMail {
    QStringList addresses; // one envelope recipient each, also listed in To
    QString subject;       // one line
    QString body;
    QString attachmentPath; // empty: no attachment
};

// Cuts the recipients text at ";" into addresses, each trimmed of white space
// (blanks, tabs, line breaks); empty pieces are dropped. Nothing when no
// address is left or when an address still holds a control character, so
// that no recipient can carry a header line or an option into the transport.
std::optional<QStringList> transportAddresses(const QString& recipients);

// The subject as one header line: each line break (CR, LF or CR LF) becomes
// one blank, so a subject typed or pasted over two lines cannot start a
// header of its own.
QString singleLineSubject(const QString& subject);

} // namespace vorlane::sendora
