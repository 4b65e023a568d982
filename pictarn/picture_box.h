// The viewer's display area: keeps what was drawn into it across repaints.
#pragma once

#include <QImage>
#include <QRectF>
#include <QWidget>

namespace vorlane::pictarn {

class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    // Back to the background colour alone.
    void clear();
    // Draws image stretched into target (area coordinates) until the next clear.
    void drawPicture(const QImage& image, const QRectF& target);

    bool hasPicture() const { return !image_.isNull(); }
    QRectF pictureRect() const { return target_; }
    const QImage& picture() const { return image_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image_;
    QRectF target_;
};

} // namespace vorlane::pictarn
