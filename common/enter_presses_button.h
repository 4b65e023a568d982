// Enter presses the focused push button, as users coming from Windows expect.
#pragma once

#include <QObject>

class QCoreApplication;

namespace vorlane {

// Watches key presses: Return or Enter (the keypad's too) on a focused, enabled
// push button clicks it, as Space does. Only a push button with the focus is
// pressed, so Enter in a multi-line field still starts a new line and Enter in
// a single-line field presses nothing. A held key does not press the button
// again and again.
class EnterPressesButton final : public QObject {
public:
    explicit EnterPressesButton(QObject* parent = nullptr) : QObject(parent) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Installs one EnterPressesButton for every window of the application.
void pressFocusedButtonOnEnter(QCoreApplication& app);

} // namespace vorlane
