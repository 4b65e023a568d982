// The display area's persistent drawing, on whole device pixels.
#include "pictarn/ui/picture_box.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
#include <cmath>

namespace vorlane::pictarn {
namespace {

const QString noPicture = QStringLiteral("Aucune image");

// A picture to a screen reader, rather than the plain client area a widget
// would be.
QAccessibleInterface* pictureBoxAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String(PictureBox::staticMetaObject.className()) && object &&
        object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Graphic);
    return nullptr;
}

} // namespace

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(pictureBoxAccessible);
        return true;
    }();
    (void)factoryInstalled;
    setAutoFillBackground(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(QStringLiteral("Image"));
    setAccessibleDescription(noPicture);
}

QSize PictureBox::deviceSize() const {
    return deviceSizeOf(size(), devicePixelRatioF());
}

QSize PictureBox::deviceSizeOf(QSize size, double ratio) {
    // The small allowance keeps 1.5 x 2 from counting as 2.999...
    return QSize(int(std::floor(size.width() * ratio + 1e-6)),
                 int(std::floor(size.height() * ratio + 1e-6)));
}

void PictureBox::clear() {
    pixmap_ = QPixmap();
    target_ = QRectF();
    setAccessibleDescription(noPicture);
    update();
}

void PictureBox::drawPicture(const QImage& image, const QRectF& target, const QString& name) {
    pixmap_ = QPixmap::fromImage(image);
    pixmap_.setDevicePixelRatio(devicePixelRatioF());
    target_ = target;
    setAccessibleDescription(name);
    update();
}

bool PictureBox::oneToOne() const {
    return std::lround(target_.width()) == pixmap_.width() &&
           std::lround(target_.height()) == pixmap_.height();
}

QRectF PictureBox::pictureRect() const {
    if (pixmap_.isNull())
        return {};
    const double ratio = devicePixelRatioF();
    if (!oneToOne())
        return QRectF(target_.x() / ratio, target_.y() / ratio, target_.width() / ratio,
                      target_.height() / ratio);
    // The corner moves to the nearest whole pixel of the window, where this
    // area's own corner need not lie at fractional scales.
    const QPointF origin = QPointF(mapTo(window(), QPoint(0, 0))) * ratio;
    const double x = std::round(origin.x() + target_.x()) - origin.x();
    const double y = std::round(origin.y() + target_.y()) - origin.y();
    return QRectF(x / ratio, y / ratio, pixmap_.width() / ratio, pixmap_.height() / ratio);
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    if (pixmap_.isNull())
        return;
    // Set once per scale: setting it copies the pixels.
    if (pixmap_.devicePixelRatio() != devicePixelRatioF())
        pixmap_.setDevicePixelRatio(devicePixelRatioF());
    const QRectF where = pictureRect();
    if (oneToOne()) {
        painter.drawPixmap(where.topLeft(), pixmap_);
    } else {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(where, pixmap_, QRectF(pixmap_.rect()));
    }
}

} // namespace vorlane::pictarn
