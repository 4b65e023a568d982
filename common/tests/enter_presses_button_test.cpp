// Enter on a focused push button presses it; in text fields it does what the field does.
#include "common/enter_presses_button.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace vorlane;

namespace {

struct Window {
    QWidget window;
    QPushButton* button = new QPushButton(QStringLiteral("Envoyer"));
    QLineEdit* line = new QLineEdit;
    QPlainTextEdit* text = new QPlainTextEdit;
    EnterPressesButton enter;
    QSignalSpy clicks{button, &QPushButton::clicked};

    Window() {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(line);
        layout->addWidget(text);
        layout->addWidget(button);
        qApp->installEventFilter(&enter);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    ~Window() { qApp->removeEventFilter(&enter); }
};

} // namespace

TEST(EnterPressesButton, ReturnAndKeypadEnterClickTheFocusedButtonOnce) {
    Window w;
    w.button->setFocus();
    QTest::keyClick(w.button, Qt::Key_Return);
    EXPECT_EQ(w.clicks.count(), 1);
    QTest::keyClick(w.button, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(w.clicks.count(), 2);
}

TEST(EnterPressesButton, OtherKeysAndModifiedEnterLeaveTheButtonAlone) {
    Window w;
    w.button->setFocus();
    QTest::keyClick(w.button, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClick(w.button, Qt::Key_A);
    EXPECT_EQ(w.clicks.count(), 0);
}

TEST(EnterPressesButton, AHeldKeyPressesOnlyOnce) {
    Window w;
    w.button->setFocus();
    QTest::keyPress(w.button, Qt::Key_Return);
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(w.button, &repeat);
    QTest::keyRelease(w.button, Qt::Key_Return);
    EXPECT_EQ(w.clicks.count(), 1);
}

TEST(EnterPressesButton, TextFieldsKeepTheirOwnEnter) {
    Window w;
    w.text->setFocus();
    w.text->setPlainText(QStringLiteral("ab"));
    w.text->moveCursor(QTextCursor::End);
    QTest::keyClick(w.text, Qt::Key_Return);
    EXPECT_EQ(w.text->toPlainText(), QStringLiteral("ab\n"));

    w.line->setFocus();
    QTest::keyClick(w.line, Qt::Key_Return);
    EXPECT_EQ(w.clicks.count(), 0);
}
