// A printer with a sheet coming out, drawn in the 16 basic colours.
#include "spoolet/app_icon.h"

#include <QPainter>
#include <QPixmap>

namespace spoolet {
namespace {

QPixmap drawPrinter(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    const double u = size / 16.0; // one unit of the 16-pixel design
    auto rect = [u](double x, double y, double w, double h) {
        return QRectF(x * u, y * u, w * u, h * u);
    };
    const QColor black(0, 0, 0), silver(192, 192, 192), grey(128, 128, 128), white(255, 255, 255),
        navy(0, 0, 128), lime(0, 255, 0);
    p.setPen(Qt::NoPen);
    // sheet waiting at the back
    p.fillRect(rect(4, 1, 8, 5), black);
    p.fillRect(rect(5, 2, 6, 4), white);
    // body
    p.fillRect(rect(1, 6, 14, 7), black);
    p.fillRect(rect(2, 7, 12, 5), silver);
    p.fillRect(rect(2, 10, 12, 2), grey);
    p.fillRect(rect(11, 8, 2, 1), lime);
    // printed sheet in front, with lines of text
    p.fillRect(rect(4, 11, 8, 5), black);
    p.fillRect(rect(5, 11, 6, 4), white);
    p.fillRect(rect(6, 12, 4, 1), navy);
    p.fillRect(rect(6, 14, 3, 1), navy);
    return pixmap;
}

} // namespace

QIcon spooletIcon() {
    QIcon icon;
    icon.addPixmap(drawPrinter(16));
    icon.addPixmap(drawPrinter(32));
    return icon;
}

} // namespace spoolet
