// Enter on a focused push button clicks it.
#include "common/enter_presses_button.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>

namespace vorlane {

bool EnterPressesButton::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* button = qobject_cast<QPushButton*>(watched);
    if (!button || !button->hasFocus() || !button->isEnabled())
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    // Ctrl+Enter and the like stay free for whatever else may want them.
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    if (!key->isAutoRepeat())
        button->click();
    return true;
}

void pressFocusedButtonOnEnter(QCoreApplication& app) {
    app.installEventFilter(new EnterPressesButton(&app));
}

} // namespace vorlane
