// The message-box seam: windows ask through it, tests answer through a fake.
#pragma once

#include <QString>
#include <memory>

class QWidget;

namespace vorlane {

class MessageBox {
public:
    enum class Icon { Stop, Question, Information };
    enum class Buttons { Ok, OkCancel };
    enum class Button { Ok, Cancel };

    virtual ~MessageBox() = default;

    // Shows a modal box and returns the button pressed; closing the box
    // counts as Cancel when there is one, else as OK. details, when not
    // empty, fills the box's details area, opened by its own button.
    virtual Button show(const QString& text, const QString& title, Icon icon,
                        Buttons buttons = Buttons::Ok, const QString& details = QString()) = 0;

    // A message box of the same kind whose boxes belong to window: modal to
    // it, and giving the activation back to it when they close. By default
    // the boxes are this one's.
    virtual std::unique_ptr<MessageBox> forWindow(QWidget* window);
};

// Hands every box to another message box.
class ForwardingMessageBox final : public MessageBox {
public:
    explicit ForwardingMessageBox(MessageBox& to) : to_(to) {}
    Button show(const QString& text, const QString& title, Icon icon, Buttons buttons,
                const QString& details) override {
        return to_.show(text, title, icon, buttons, details);
    }

private:
    MessageBox& to_;
};

inline std::unique_ptr<MessageBox> MessageBox::forWindow(QWidget*) {
    return std::make_unique<ForwardingMessageBox>(*this);
}

} // namespace vorlane
