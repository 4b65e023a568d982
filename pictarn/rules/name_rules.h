// The renamer's rule for one file's new name.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace vorlane::pictarn {

// Function codes as the renamer window stores them.
inline const QString functionRenommage = QStringLiteral("1");
inline const QString functionNumerotation = QStringLiteral("0");

struct NameRuleInput {
    QByteArray name;      // current name, no folder: the system's bytes
    qint64 position = 0;  // index in the file list, from 0
    qint64 count = 0;     // entries in the whole list
    QString functionCode; // "1" keeps the stem, "0" numbers
    QString prefix;
    QString suffix;
    bool dropExtension = false;
};

// Digits of count + 1: the width numbers are padded to in a list of count.
int numberWidth(qint64 count);

// prefix + body + suffix + extension, where the extension runs from the last
// dot (dot included) and the body is the stem ("1") or the zero-padded
// position + 1 ("0"). The texts go in as UTF-8 around the name's own bytes,
// which are kept as they are. Nothing when the function code is neither.
std::optional<QByteArray> newFileName(const NameRuleInput& input);

} // namespace vorlane::pictarn
