// Form2: the about window.
#pragma once

#include "spoolet/platform/url_opener.h"

#include <QWidget>

class QLabel;
class QPushButton;

namespace vorlane::spoolet {

class Form2 : public QWidget {
    Q_OBJECT
public:
    explicit Form2(UrlOpener& opener, QWidget* parent = nullptr);

    void label_Click();

    static const QString webAddress;

protected:
    // Escape closes the window.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* Label5;
    QLabel* Label4;
    QLabel* Label3;
    QLabel* Label2;
    QPushButton* label;
    UrlOpener& opener_;
};

} // namespace vorlane::spoolet
