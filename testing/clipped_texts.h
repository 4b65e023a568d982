// What a window cuts off of its texts, and the desktop font for window tests.
#pragma once

#include <QFont>
#include <string>
#include <vector>

class QWidget;

namespace vorlane::testing {

// Every label and button in the window (its own children, shown or not) whose
// text needs more room than the control has: "Label1 \"Note:\" needs 40x16, has
// 32x13". A button's text must fit where its style draws it: inside a push
// button's frame and margins, beside an option box's indicator; a label must
// have its size hint, or for a wrapped label the height its width needs.
std::vector<std::string> clippedTexts(const QWidget& window);

// The desktop font for windows built while it lives, as a platform theme
// gives it: the application's font and the twips scale taken from it, both
// put back when it goes.
class DesktopFont {
public:
    explicit DesktopFont(const QFont& font);
    ~DesktopFont();
    DesktopFont(const DesktopFont&) = delete;
    DesktopFont& operator=(const DesktopFont&) = delete;

private:
    QFont was_;
    double scale_;
};

} // namespace vorlane::testing
