// The windows' controls as tests reach them: by object name.
#pragma once

#include "spoolet/ui/form1.h"
#include "spoolet/ui/form2.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace vorlane::spoolet {

template <class T> T* control(const QObject& window, const char* name) {
    T* found = window.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << "no control " << name;
    return found;
}

struct Form1Controls {
    explicit Form1Controls(const Form1& form)
        : List1(control<QListWidget>(form, "List1")), Text1(control<QLineEdit>(form, "Text1")),
          Text2(control<QPlainTextEdit>(form, "Text2")),
          Text3(control<QPlainTextEdit>(form, "Text3")), Timer1(control<QTimer>(form, "Timer1")) {}
    QListWidget* List1;
    QLineEdit* Text1;
    QPlainTextEdit* Text2;
    QPlainTextEdit* Text3;
    QTimer* Timer1;
};

inline Form1Controls ui(const Form1& form) {
    return Form1Controls(form);
}

struct Form2Controls {
    explicit Form2Controls(const Form2& form)
        : Label5(control<QLabel>(form, "Label5")), Label4(control<QLabel>(form, "Label4")),
          Label3(control<QLabel>(form, "Label3")), Label2(control<QLabel>(form, "Label2")),
          label(control<QPushButton>(form, "label")) {}
    QLabel* Label5;
    QLabel* Label4;
    QLabel* Label3;
    QLabel* Label2;
    QPushButton* label;
};

inline Form2Controls ui(const Form2& form) {
    return Form2Controls(form);
}

} // namespace vorlane::spoolet
