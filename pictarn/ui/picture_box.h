// The viewer's display area: keeps what was drawn into it across repaints.
#pragma once

#include <QPixmap>
#include <QRectF>
#include <QString>
#include <QWidget>

namespace vorlane::pictarn {

// Screen readers know it as "Image", described by the name of the file it
// shows, or "Aucune image".
class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    // The area's size in device pixels (whole ones: a part-covered pixel at
    // the edge does not count), which pictures are fitted into.
    QSize deviceSize() const;
    // The same for an area of `size` at the device pixel ratio `ratio`.
    static QSize deviceSizeOf(QSize size, double ratio);

    // Back to the background colour alone.
    void clear();
    // Draws image into target, given in device pixels from the area's top
    // left corner, until the next clear. An image of target's size is drawn
    // pixel for pixel, on whole screen pixels, so that it stays sharp at any
    // scale; any other is stretched into it. name: the shown file's name.
    void drawPicture(const QImage& image, const QRectF& target, const QString& name);

    bool hasPicture() const { return !pixmap_.isNull(); }
    // Where the picture is drawn, in the area's (device-independent) coordinates.
    QRectF pictureRect() const;
    // The same in device pixels, as given to drawPicture.
    QRectF pictureDeviceRect() const { return target_; }
    const QPixmap& picture() const { return pixmap_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool oneToOne() const;

    QPixmap pixmap_;
    QRectF target_;
};

} // namespace vorlane::pictarn
