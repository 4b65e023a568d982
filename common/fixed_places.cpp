// The fixed places: the stand-in for C:\ and the program's own folder.
#include "common/fixed_places.h"

#include <QString>
#include <utility>

namespace vorlane {
namespace {

QByteArray withTrailingSlash(QByteArray folder) {
    if (!folder.isEmpty() && !folder.endsWith('/'))
        folder += '/';
    return folder;
}

} // namespace

Places::Places(QByteArray rootFolder, QByteArray programFolder)
    : rootFolder_(withTrailingSlash(std::move(rootFolder))),
      programFolder_(withTrailingSlash(std::move(programFolder))) {}

QString Places::programFolderPath() const {
    return QString::fromUtf8(programFolder_);
}

QString Places::fromWindowsPath(const QString& windowsPath) const {
    QString rest = windowsPath;
    QString mapped;
    if (rest.size() >= 3 && rest.left(3).compare(QLatin1String("c:\\"), Qt::CaseInsensitive) == 0) {
        mapped = QString::fromUtf8(rootFolder_);
        rest = rest.mid(3);
    }
    rest.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return mapped + rest;
}

} // namespace vorlane
