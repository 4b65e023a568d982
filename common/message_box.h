// The message-box seam: windows ask through it, tests answer through a fake.
#pragma once

#include <QString>

namespace vorlane {

class MessageBox {
public:
    enum class Icon { Stop, Question, Information };
    enum class Buttons { Ok, OkCancel };
    enum class Button { Ok, Cancel };

    virtual ~MessageBox() = default;

    // Shows a modal box and returns the button pressed; closing the box
    // counts as Cancel when there is one, else as OK.
    virtual Button show(const QString& text, const QString& title, Icon icon,
                        Buttons buttons = Buttons::Ok) = 0;
};

} // namespace vorlane
