// The key filter that turns Shift+F10 into a keyboard context-menu request.
#include "spoolet/ui/keyboard_menu.h"

#include <QAbstractItemView>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>

namespace vorlane::spoolet {
namespace {

class ShiftF10Filter final : public QObject {
public:
    explicit ShiftF10Filter(QAbstractItemView* view) : QObject(view), view_(view) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != view_ || event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_F10 || key->modifiers() != Qt::ShiftModifier)
            return false;
        // Where the platform puts a keyboard request: at the current item,
        // or the view's first corner when there is none.
        const QModelIndex current = view_->currentIndex();
        const QPoint at = current.isValid() ? view_->visualRect(current).center() : QPoint(0, 0);
        QContextMenuEvent request(QContextMenuEvent::Keyboard, at,
                                  view_->viewport()->mapToGlobal(at), key->modifiers());
        QCoreApplication::sendEvent(view_, &request);
        return true;
    }

private:
    QAbstractItemView* view_;
};

} // namespace

void openContextMenuOnShiftF10(QAbstractItemView* view) {
    view->installEventFilter(new ShiftF10Filter(view));
}

} // namespace vorlane::spoolet
