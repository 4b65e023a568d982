// QMessageBox behind the message-box seam.
#include "common/qt_message_box.h"

#include "common/activate_when_exposed.h"

#include <QMessageBox>
#include <QTextEdit>

namespace vorlane {

std::unique_ptr<MessageBox> QtMessageBox::forWindow(QWidget* window) {
    return std::make_unique<QtMessageBox>(window);
}

MessageBox::Button QtMessageBox::show(const QString& text, const QString& title, Icon icon,
                                      Buttons buttons, const QString& details) {
    QMessageBox box(parent_);
    box.setWindowTitle(title);
    activateWhenExposed(&box);
    box.setText(text);
    if (!details.isEmpty()) {
        box.setDetailedText(details);
        // Qt keeps the details out of the Tab order and leaves them unnamed:
        // a keyboard or screen-reader user could not read them.
        for (QTextEdit* area : box.findChildren<QTextEdit*>()) {
            area->setFocusPolicy(Qt::StrongFocus);
            area->setAccessibleName(QStringLiteral("Détails"));
        }
    }
    switch (icon) {
    case Icon::Stop:
        box.setIcon(QMessageBox::Critical);
        break;
    case Icon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case Icon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    }
    if (buttons == Buttons::OkCancel) {
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
        // A title-bar close also lands on the escape button: Cancel.
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    box.setDefaultButton(QMessageBox::Ok);
    return box.exec() == QMessageBox::Ok ? Button::Ok
                                         : (buttons == Buttons::Ok ? Button::Ok : Button::Cancel);
}

} // namespace vorlane
