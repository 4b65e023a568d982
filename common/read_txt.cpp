// The whole-file reader: one read, no partial text on failure.
#include "common/read_txt.h"

#include "common/text_decoding.h"

#include <QFile>
#include <QFileInfo>

std::optional<QString> ReadTxT(const QString& Chemin, const QString& Fichier) {
    const QString path = Chemin + Fichier;
    // QFile would happily open a folder and read nothing from it.
    if (QFileInfo(path).isDir())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return vorlane::decodeFileText(bytes);
}
