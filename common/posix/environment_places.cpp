// The fixed places on Linux: $VORLANE_ROOT or the home folder, and the program's folder.
#include "common/fixed_places.h"
#include "posix/program_folder.h"

#include <QDir>
#include <QFile>
#include <utility>

namespace vorlane {

Places Places::fromEnvironment() {
    QByteArray root = qgetenv("VORLANE_ROOT");
    if (root.isEmpty())
        root = QFile::encodeName(QDir::homePath());
    const auto program = posix::programFolder();
    return Places(std::move(root),
                  program ? QByteArray::fromStdString(program->native()) : QByteArray());
}

} // namespace vorlane
