// Form2: the about window.
#pragma once

#include "spoolet/url_opener.h"

#include <QWidget>

class QLabel;
class QPushButton;

namespace spoolet {

class Form2 : public QWidget {
    Q_OBJECT
public:
    explicit Form2(UrlOpener& opener, QWidget* parent = nullptr);

    void label_Click();

    QLabel* Label5;
    QLabel* Label4;
    QLabel* Label3;
    QLabel* Label2;
    QPushButton* label;

    static const QString kWebAddress;

private:
    UrlOpener& opener_;
};

} // namespace spoolet
