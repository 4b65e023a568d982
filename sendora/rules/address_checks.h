// The textual address rules: one address, the blank search, a ";" list.
#pragma once

#include <QString>
#include <QStringView>
#include <functional>

namespace vorlane::sendora {

// True when the address is acceptable: one at sign with something before it,
// a period after it with at least one character between them, no accented
// letter, no forbidden character and no blank. The empty address is
// acceptable (the sender may stay empty).
bool VerifieEmail(const QString& address);

// True when the text holds at least one U+0020 blank; a tab, a line break or
// a no-break space does not count.
bool ChercheEspace(QString LETEXTE);

// The recipient-list check: the list (already trimmed of blanks at both ends)
// is cut at ";", each piece trimmed of blanks and checked with VerifieEmail;
// the first refused piece refuses the list. Empty pieces pass. A list without
// ";" is one address, checked as it is.
bool VerifieListeDestinataires(const QString& recipients);

// The cutting of that check: true when `holds` accepts every piece of the list
// between ";" (trimmed of blanks, empty ones too, but none after a last ";"),
// false at the first one it refuses. Each piece is a view into `recipients`
// itself, handed over in the list's order, so the list is gone through once.
bool eachRecipientHolds(QStringView recipients, const std::function<bool(QStringView)>& holds);

} // namespace vorlane::sendora
