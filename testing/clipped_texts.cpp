// Labels and buttons whose text does not fit; the desktop font for window tests.
#include "testing/clipped_texts.h"

#include "common/desktop_font_scale.h"
#include "common/twips.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

namespace vorlane::testing {
namespace {

std::string sizeText(const QSize& s) {
    return std::to_string(s.width()) + "x" + std::to_string(s.height());
}

std::string what(const QWidget& w, const QString& text) {
    return w.objectName().toStdString() + " \"" + text.toStdString() + "\"";
}

// The room a button's style leaves its text (inside a push button's frame
// and margins, beside an option box's indicator), and what the text takes.
bool buttonTextFits(const QAbstractButton& button, QSize& needs, QSize& has) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    option.icon = button.icon();
    option.iconSize = button.iconSize();
    const QStyle::SubElement contents =
        qobject_cast<const QPushButton*>(&button)    ? QStyle::SE_PushButtonContents
        : qobject_cast<const QRadioButton*>(&button) ? QStyle::SE_RadioButtonContents
                                                     : QStyle::SE_CheckBoxContents;
    has = button.style()->subElementRect(contents, &option, &button).size();
    needs = button.fontMetrics().size(Qt::TextShowMnemonic, button.text());
    return needs.width() <= has.width() && needs.height() <= has.height();
}

} // namespace

std::vector<std::string> clippedTexts(const QWidget& window) {
    std::vector<std::string> clipped;
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (label->text().isEmpty())
            continue;
        const QSize has = label->size();
        QSize needs = label->sizeHint();
        if (label->wordWrap())
            needs = QSize(label->minimumSizeHint().width(), label->heightForWidth(has.width()));
        if (needs.width() > has.width() || needs.height() > has.height())
            clipped.push_back(what(*label, label->text()) + " needs " + sizeText(needs) + ", has " +
                              sizeText(has));
    }
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (button->text().isEmpty())
            continue;
        QSize needs, has;
        if (!buttonTextFits(*button, needs, has))
            clipped.push_back(what(*button, button->text()) + " needs " + sizeText(needs) +
                              ", has " + sizeText(has));
    }
    return clipped;
}

DesktopFont::DesktopFont(const QFont& font) : was_(QApplication::font()), scale_(twipsScale()) {
    QApplication::setFont(font);
    scaleTwipsToDesktopFont();
}

DesktopFont::~DesktopFont() {
    QApplication::setFont(was_);
    setTwipsScale(scale_);
}

} // namespace vorlane::testing
