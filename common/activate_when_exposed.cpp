// Asks for the keyboard for a window once its first frame is on the screen.
#include "common/activate_when_exposed.h"

#include "common/call_queue.h"
#ifndef _WIN32
#include "common/listed_toplevel_activation.h"
#endif

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMetaObject>
#include <QWidget>
#include <QWindow>
#include <chrono>

namespace vorlane {
namespace {

class ActivateWhenExposed final : public QObject {
public:
    ActivateWhenExposed(QWidget* window, CallQueue* calls)
        : QObject(window), widget_(window), calls_(calls) {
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
                this,
                [this] {
                    widget_->activateWindow();
                    activateThroughList();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    void activateThroughList() {
#ifndef _WIN32
        if (!calls_)
            return;
        // The compositor knows the window by its title and the application id
        // Qt gives it: the program file's name, no desktop file name being set.
        const std::string title = widget_->windowTitle().toStdString();
        const std::string appId =
            QFileInfo(QCoreApplication::applicationFilePath()).baseName().toStdString();
        calls_->post(widget_, [title, appId]() -> CallQueue::Continuation {
            activateListedToplevel(title, appId, listedWindowBound);
            return {};
        });
#endif
    }

    // How long the compositor may take to list the window once it is exposed.
    static constexpr std::chrono::seconds listedWindowBound{3};

    QWidget* widget_;
    CallQueue* calls_;
    QWindow* window_ = nullptr;
    bool armed_ = false;
};

} // namespace

void activateWhenExposed(QWidget* window) {
    if (QGuiApplication::platformName() == QLatin1String("wayland"))
        new ActivateWhenExposed(window, nullptr);
}

void activateWhenExposed(QWidget* window, CallQueue& calls) {
    if (QGuiApplication::platformName() == QLatin1String("wayland"))
        new ActivateWhenExposed(window, &calls);
}

} // namespace vorlane
