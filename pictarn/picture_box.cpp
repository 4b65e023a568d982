// The display area's persistent drawing.
#include "pictarn/picture_box.h"

#include <QPainter>

namespace vorlane::pictarn {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureBox::clear() {
    image_ = QImage();
    target_ = QRectF();
    update();
}

void PictureBox::drawPicture(const QImage& image, const QRectF& target) {
    image_ = image;
    target_ = target;
    update();
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    if (image_.isNull())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target_, image_);
}

} // namespace vorlane::pictarn
