// The about window: program name, its makers, and a button to their web page.
#include "spoolet/ui/form2.h"

#include "common/program_icon.h"
#include "common/twips.h"
#include "spoolet/rules/readable_colour.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

namespace vorlane::spoolet {

using vorlane::twipsRect;
using vorlane::twipsSize;

const QString Form2::webAddress = QStringLiteral("https://vorlane.example.org");

namespace {

// Light orange, where the background lets it be read.
constexpr Rgb preferredText{255, 224, 192};

Rgb rgb(const QColor& colour) {
    return {colour.red(), colour.green(), colour.blue()};
}

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text, const QRect& geometry,
                  double pointSize, bool bold, const QColor& colour) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(geometry);
    QFont font = l->font();
    font.setPointSizeF(vorlane::scaledPoints(pointSize));
    font.setBold(bold);
    l->setFont(font);
    QPalette palette = l->palette();
    palette.setColor(QPalette::WindowText, colour);
    l->setPalette(palette);
    return l;
}

} // namespace

Form2::Form2(UrlOpener& opener, QWidget* parent) : QWidget(parent, Qt::Window), opener_(opener) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Bonjour"));
    setWindowIcon(vorlane::programIcon(QStringLiteral("spoolet")));
    resize(twipsSize(4545, 3090));
    // The active title bar's colour as background; Highlight is what the
    // desktop palettes use for it.
    QPalette palette = this->palette();
    const QColor background = palette.color(QPalette::Active, QPalette::Highlight);
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::Button, background);
    // The texts' colour comes from the background, so that they can be read on it.
    const Rgb chosen = readableTextColour(rgb(background), preferredText);
    const QColor text(chosen.red, chosen.green, chosen.blue);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::ButtonText, text);
    setPalette(palette);
    setAutoFillBackground(true);

    Label5 = makeLabel(this, QStringLiteral("Label5"), QStringLiteral("\" Spoolet \" "),
                       twipsRect(240, 360, 4215, 375), 12, true, text);
    Label4 = makeLabel(this, QStringLiteral("Label4"), QStringLiteral("par"),
                       twipsRect(2160, 960, 735, 375), 9.75, false, text);
    Label3 = makeLabel(this, QStringLiteral("Label3"), QStringLiteral("Vorlane"),
                       twipsRect(1680, 1440, 1335, 495), 12, true, text);
    Label2 = makeLabel(this, QStringLiteral("Label2"), QStringLiteral("vorlane@example.org"),
                       twipsRect(840, 2040, 4215, 495), 12, true, text);
    label = new QPushButton(webAddress, this);
    label->setObjectName(QStringLiteral("label"));
    label->setGeometry(twipsRect(960, 2640, 2895, 375));
    // Drawn in the background's colour; with the focus, a frame in the
    // text's colour shows where the keyboard is.
    label->setStyleSheet(QStringLiteral("QPushButton#label { color: %1; background-color: %2;"
                                        " border: 2px solid %2; padding: 1px 4px; }"
                                        " QPushButton#label:focus { border-color: %1; }")
                             .arg(text.name(), background.name()));
    connect(label, &QPushButton::clicked, this, &Form2::label_Click);

    setTabOrder(Label5, Label4);
    setTabOrder(Label4, Label3);
    setTabOrder(Label3, Label2);
    setTabOrder(Label2, label);
}

void Form2::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Form2::label_Click() {
    opener_.open(QUrl(webAddress + u'/'));
}

} // namespace vorlane::spoolet
