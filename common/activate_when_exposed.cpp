// Asks for the keyboard for a window once its first frame is on the screen.
#include "common/activate_when_exposed.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMetaObject>
#include <QWidget>
#include <QWindow>

namespace vorlane {
namespace {

class ActivateWhenExposed final : public QObject {
public:
    explicit ActivateWhenExposed(QWidget* window) : QObject(window), widget_(window) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == widget_ && event->type() == QEvent::Show) {
            if (QWindow* handle = widget_->windowHandle(); handle && handle != window_) {
                window_ = handle;
                handle->installEventFilter(this);
            }
            armed_ = true;
        } else if (watched == window_ && event->type() == QEvent::Expose && armed_ &&
                   window_->isExposed()) {
            armed_ = false;
            // Queued, so that the frame drawn for this exposure is committed
            // before the request goes out.
            QMetaObject::invokeMethod(
                this, [this] { widget_->activateWindow(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    QWidget* widget_;
    QWindow* window_ = nullptr;
    bool armed_ = false;
};

} // namespace

void activateWhenExposed(QWidget* window) {
    if (QGuiApplication::platformName() == QLatin1String("wayland"))
        new ActivateWhenExposed(window);
}

} // namespace vorlane
