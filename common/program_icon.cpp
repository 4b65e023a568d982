// Icons rendered from the SVGs built into the program, so that no image
// plugin is needed at run time.
#include "common/program_icon.h"

#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace vorlane {
namespace {

QIcon renderIcon(const QString& program) {
    QSvgRenderer svg(QStringLiteral(":/icons/%1.svg").arg(program));
    if (!svg.isValid())
        return {};
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64, 128}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        svg.render(&painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

QIcon programIcon(const QString& program) {
    // Windows, the tray and the application all ask for the same icon at
    // start-up: render each once. Only the GUI thread calls this.
    static QHash<QString, QIcon> rendered;
    const auto found = rendered.constFind(program);
    if (found != rendered.constEnd())
        return *found;
    return *rendered.insert(program, renderIcon(program));
}

} // namespace vorlane
