// The message box shown by the real programs.
#pragma once

#include "common/message_box.h"

class QWidget;

namespace vorlane {

class QtMessageBox final : public MessageBox {
public:
    // parent: the window the box is modal to; may be null.
    explicit QtMessageBox(QWidget* parent = nullptr) : parent_(parent) {}

    void setParent(QWidget* parent) { parent_ = parent; }
    Button show(const QString& text, const QString& title, Icon icon, Buttons buttons,
                const QString& details) override;
    std::unique_ptr<MessageBox> forWindow(QWidget* window) override;

private:
    QWidget* parent_;
};

} // namespace vorlane
