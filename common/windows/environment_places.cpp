// The fixed places on Windows: $VORLANE_ROOT or the system drive's root, and the program's folder.
#include "common/fixed_places.h"
#include "windows/program_folder.h"

#include <QDir>
#include <utility>

namespace vorlane {

Places Places::fromEnvironment() {
    // A path's bytes are its UTF-8 form, whatever the code page holds.
    QByteArray root = qEnvironmentVariable("VORLANE_ROOT").toUtf8();
    if (root.isEmpty()) {
        // The drive Windows runs from, "C:" on nearly every machine.
        QString drive = qEnvironmentVariable("SystemDrive");
        if (drive.isEmpty())
            drive = QStringLiteral("C:");
        root = (drive + QLatin1Char('/')).toUtf8();
    }
    const auto program = win32::programFolder();
    return Places(
        std::move(root),
        program ? QDir::fromNativeSeparators(QString::fromStdWString(program->wstring())).toUtf8()
                : QByteArray());
}

} // namespace vorlane
