// A message box for tests: records every call and answers from a script.
#pragma once

#include "common/message_box.h"

#include <deque>
#include <vector>

namespace vorlane::fakes {

class RecordingMessageBox final : public MessageBox {
public:
    struct Call {
        QString text;
        QString title;
        Icon icon;
        Buttons buttons;
        QString details;
    };

    // Answers given in order; once they run out, every box answers OK.
    void answerWith(std::initializer_list<Button> answers) { answers_.assign(answers); }

    Button show(const QString& text, const QString& title, Icon icon, Buttons buttons,
                const QString& details) override {
        calls.push_back({text, title, icon, buttons, details});
        if (answers_.empty())
            return Button::Ok;
        const Button answer = answers_.front();
        answers_.pop_front();
        return answer;
    }

    std::vector<Call> calls;

private:
    std::deque<Button> answers_;
};

} // namespace vorlane::fakes
