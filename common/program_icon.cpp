// Icons from the PNGs rendered at build time and built into the program: no
// program loads Qt Svg, and no image plugin is asked at start.
#include "common/program_icon.h"

#include "common/image_of_format.h"

#include <QFile>
#include <QHash>
#include <QPixmap>

namespace vorlane {
namespace {

QIcon loadIcon(const QString& program) {
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64, 128}) {
        const QString name = QStringLiteral(":/icons/%1-%2.png").arg(program).arg(size);
        if (QFile::exists(name))
            icon.addPixmap(QPixmap::fromImage(imageOfFormat(name, "png")));
    }
    return icon;
}

} // namespace

QIcon programIcon(const QString& program) {
    // Windows, the tray and the application all ask for the same icon at
    // start-up: decode each once. Only the GUI thread calls this.
    static QHash<QString, QIcon> loaded;
    const auto found = loaded.constFind(program);
    if (found != loaded.constEnd())
        return *found;
    return *loaded.insert(program, loadIcon(program));
}

} // namespace vorlane
