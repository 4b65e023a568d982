// The fixed places: the stand-in for C:\ and the program's own folder.
#include "common/fixed_places.h"

#include "posix/program_folder.h"

#include <QDir>
#include <QFile>

namespace vorlane {
namespace {

QString withTrailingSlash(QString folder) {
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

} // namespace

QString systemRootFolder() {
    const QString root = qEnvironmentVariable("VORLANE_ROOT");
    if (!root.isEmpty())
        return withTrailingSlash(root);
    return withTrailingSlash(QDir::homePath());
}

QString fromWindowsPath(const QString& windowsPath) {
    QString rest = windowsPath;
    QString mapped;
    if (rest.size() >= 3 && rest.left(3).compare(QLatin1String("c:\\"), Qt::CaseInsensitive) == 0) {
        mapped = systemRootFolder();
        rest = rest.mid(3);
    }
    rest.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return mapped + rest;
}

QString programFolder() {
    const auto folder = posix::programFolder();
    return withTrailingSlash(folder ? QFile::decodeName(folder->c_str()) : QString());
}

} // namespace vorlane
