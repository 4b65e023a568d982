// The windows for keyboard and screen-reader users: accessible names and
// states, the keys that open and close the menus and the about window, the
// about window's contrast and focus.
#include "spoolet/rules/readable_colour.h"
#include "spoolet/tests/controls.h"
#include "spoolet/tests/form1_fixture.h"
#include "spoolet/ui/form2.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace vorlane::spoolet {
namespace {

class AccessibilityTest : public Form1Fixture {
protected:
    // The menus that come up while `act` runs (a menu runs its own loop: each
    // is read and closed once it is up).
    QStringList menuRaisedBy(const std::function<void()>& act) {
        QStringList entries;
        QTimer watch;
        watch.setInterval(20);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (const QAction* action : menu->actions())
                entries << action->text();
            menu->close();
        });
        watch.start();
        act();
        QTest::qWait(100); // a menu opened later than the act would still be seen
        return entries;
    }
};

TEST_F(AccessibilityTest, EveryControlOfTheMonitorHasAFrenchNameAndTheBoxesAreReadOnly) {
    const auto form = make();
    const auto controls = ui(*form);
    const struct {
        QWidget* control;
        QString name;
        QAccessible::Role role;
        std::optional<bool> readOnly;
    } cases[] = {
        {controls.List1, QStringLiteral("Imprimantes"), QAccessible::List, std::nullopt},
        {controls.Text1, QStringLiteral("Résultat de la vérification"), QAccessible::EditableText,
         true},
        {controls.Text2, QStringLiteral("État de l'imprimante"), QAccessible::EditableText, true},
        {controls.Text3, QStringLiteral("Travaux d'impression"), QAccessible::EditableText, true},
    };
    for (const auto& c : cases) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(c.control);
        ASSERT_NE(accessible, nullptr) << c.control->objectName().toStdString();
        EXPECT_EQ(accessible->text(QAccessible::Name), c.name)
            << c.control->objectName().toStdString();
        EXPECT_EQ(accessible->role(), c.role) << c.control->objectName().toStdString();
        if (c.readOnly) {
            EXPECT_EQ(bool(accessible->state().readOnly), *c.readOnly)
                << c.control->objectName().toStdString();
        }
    }
}

TEST_F(AccessibilityTest, TheStatusAndJobBoxesHaveACaretAndAFocusFrameAndStayReadOnly) {
    const auto form = make();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    PrinterRecord alpha;
    alpha.name = QStringLiteral("Alpha");
    spooler.printerAnswer = alpha;
    spooler.jobsAnswer = std::vector<JobRecord>{{4, 1, 0, std::nullopt}, {5, 2, 0, std::nullopt}};
    form->Timer1_Timer();
    const auto controls = ui(*form);
    for (QPlainTextEdit* box : {controls.Text2, controls.Text3}) {
        SCOPED_TRACE(box->objectName().toStdString());
        const QString text = box->toPlainText();
        ASSERT_GT(text.count(u'\n'), 2) << "a text of several lines";
        const QImage unfocused = box->grab().toImage();
        box->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return box->hasFocus(); }));
        EXPECT_NE(box->grab().toImage(), unfocused) << "the focus shows on the box";

        QTest::keyClick(box, Qt::Key_Down);
        EXPECT_EQ(box->textCursor().blockNumber(), 1) << "Down goes to the second line";
        QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
        EXPECT_EQ(box->textCursor().position(), text.size()) << "Ctrl+End goes to the end";
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box);
        ASSERT_NE(accessible, nullptr);
        ASSERT_NE(accessible->textInterface(), nullptr);
        EXPECT_EQ(accessible->textInterface()->cursorPosition(), text.size())
            << "the reader sees the caret where the keys put it";

        QTest::keyClicks(box, QStringLiteral("xy"));
        QTest::keyClick(box, Qt::Key_Backspace);
        EXPECT_EQ(box->toPlainText(), text) << "the keys move the caret, they never edit";
    }

    // A refresh with new texts leaves the caret where the user put it.
    QPlainTextEdit* jobs = controls.Text3;
    jobs->setFocus();
    QTest::keyClick(jobs, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(jobs, Qt::Key_Down);
    QTest::keyClick(jobs, Qt::Key_Down);
    const int caret = jobs->textCursor().position();
    spooler.jobsAnswer = std::vector<JobRecord>{
        {4, 1, 0, std::nullopt}, {5, 2, 0, std::nullopt}, {6, 3, 0, std::nullopt}};
    spooler.events.push_back(PrinterEvents::Arrived);
    form->Timer1_Timer();
    ASSERT_TRUE(jobs->toPlainText().contains(QStringLiteral("Job ID = 6")));
    EXPECT_EQ(jobs->textCursor().position(), caret);
}

TEST_F(AccessibilityTest, ShiftF10AndTheMenuKeyOpenTheListsMenuAPlainF10DoesNot) {
    const auto form = make();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QListWidget* list = ui(*form).List1;
    list->setFocus();
    list->setCurrentRow(1);
    const QStringList expected{QStringLiteral("À propos de Spoolet…")};

    EXPECT_EQ(menuRaisedBy([&] { QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier); }),
              expected);
    EXPECT_EQ(menuRaisedBy([&] { QTest::keyClick(list, Qt::Key_F10); }), QStringList());
    // The Menu key, as the platforms hand it on: a keyboard context-menu request.
    EXPECT_EQ(menuRaisedBy([&] {
                  const QPoint at = list->visualItemRect(list->currentItem()).center();
                  QContextMenuEvent request(QContextMenuEvent::Keyboard, at,
                                            list->viewport()->mapToGlobal(at));
                  QCoreApplication::sendEvent(list, &request);
              }),
              expected);
    EXPECT_TRUE(form->isVisible()) << "the menu changes nothing else";
    EXPECT_TRUE(profile.writes.empty());
}

TEST_F(AccessibilityTest, EscapeClosesTheAboutWindowFromItsButtonToo) {
    const auto form = make();
    Form2& about = form->about();
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    QTest::keyClick(&about, Qt::Key_Escape);
    EXPECT_FALSE(about.isVisible());

    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    QTest::keyClick(ui(about).label, Qt::Key_Escape);
    EXPECT_FALSE(about.isVisible());
    EXPECT_TRUE(opener.opened.empty()) << "Escape opens no page";
}

double contrast(const QColor& a, const QColor& b) {
    return contrastRatio({a.red(), a.green(), a.blue()}, {b.red(), b.green(), b.blue()});
}

TEST_F(AccessibilityTest, TheAboutWindowsTextsReachTheContrastTextNeedsOnItsBackground) {
    const QPalette original = QApplication::palette();
    const QColor lightOrange(255, 224, 192);
    // The desktop's usual highlight, a dark one, and a light one.
    for (const QColor highlight : {original.color(QPalette::Active, QPalette::Highlight),
                                   QColor(0, 0, 128), QColor(250, 250, 210)}) {
        QPalette palette = original;
        palette.setColor(QPalette::Highlight, highlight);
        QApplication::setPalette(palette);
        Form2 about(opener);
        const QColor background = about.palette().color(QPalette::Window);
        EXPECT_EQ(background, highlight) << "the background stays the highlight colour";
        const auto controls = ui(about);
        for (const QLabel* label :
             {controls.Label5, controls.Label4, controls.Label3, controls.Label2}) {
            const QColor text = label->palette().color(QPalette::WindowText);
            EXPECT_GE(contrast(text, background), 4.5)
                << label->objectName().toStdString() << " on " << highlight.name().toStdString();
            if (contrast(lightOrange, background) >= 4.5) {
                EXPECT_EQ(text, lightOrange) << "light orange stays where it reads well";
            }
        }
        // The button's text, as drawn.
        about.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
        const QImage button = controls.label->grab().toImage();
        const QColor drawnBackground = button.pixelColor(button.width() - 4, 3);
        EXPECT_EQ(drawnBackground, background);
        double best = 1;
        for (int y = 0; y < button.height(); ++y)
            for (int x = 4; x < button.width() - 4; ++x)
                best = std::max(best, contrast(button.pixelColor(x, y), background));
        EXPECT_GE(best, 4.5) << "the button's text on " << highlight.name().toStdString();
    }
    QApplication::setPalette(original);
}

TEST_F(AccessibilityTest, TheLinksFocusIsVisible) {
    const auto form = make();
    Form2& about = form->about();
    about.show();
    about.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&about));
    QPushButton* link = ui(about).label;

    const auto edge = [&] {
        const QImage image = link->grab().toImage();
        return image.pixelColor(0, image.height() / 2);
    };
    link->clearFocus();
    const QColor unfocused = edge();
    link->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(link->hasFocus());
    const QColor focused = edge();
    const QColor background = about.palette().color(QPalette::Window);
    EXPECT_EQ(unfocused, background);
    EXPECT_GE(contrast(focused, background), 3.0) << "the focus frame stands out";
}

} // namespace
} // namespace vorlane::spoolet
