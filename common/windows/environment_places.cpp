// The fixed places on Windows: $VORLANE_ROOT or the system drive's root, and the program's folder.
#include "common/fixed_places.h"
#include "windows/program_folder.h"

#include <QDir>
#include <QFile>
#include <utility>

namespace vorlane {

Places Places::fromEnvironment() {
    QByteArray root = qgetenv("VORLANE_ROOT");
    if (root.isEmpty()) {
        // The drive Windows runs from, "C:" on nearly every machine.
        QString drive = qEnvironmentVariable("SystemDrive");
        if (drive.isEmpty())
            drive = QStringLiteral("C:");
        root = QFile::encodeName(drive + QLatin1Char('/'));
    }
    const auto program = win32::programFolder();
    return Places(std::move(root), program ? QFile::encodeName(QDir::fromNativeSeparators(
                                                 QString::fromStdWString(program->wstring())))
                                           : QByteArray());
}

} // namespace vorlane
