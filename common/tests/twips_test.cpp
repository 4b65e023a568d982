// Twips to pixels: 15 to one at the reference font, more as the desktop's font grows.
#include "common/desktop_font_scale.h"
#include "common/twips.h"

#include <QApplication>
#include <QFont>
#include <QFontInfo>
#include <gtest/gtest.h>

using namespace vorlane;

namespace {

// Restores the scale a test changed.
struct ScaleKept {
    double was = twipsScale();
    ~ScaleKept() { setTwipsScale(was); }
};

} // namespace

TEST(Twips, ConvertAtFifteenToAPixel) {
    EXPECT_EQ(twipsToPixels(1440), 96);
    EXPECT_EQ(twipsToPixels(0), 0);
    EXPECT_EQ(twipsToPixels(7), 0);
    EXPECT_EQ(twipsToPixels(8), 1);
    EXPECT_EQ(twipsToPixels(-8), -1);
    EXPECT_EQ(twipsToPixels(10176), 678);
    EXPECT_EQ(twipsRect(270, 1050, 3735, 315), QRect(18, 70, 249, 21));
}

TEST(Twips, GrowWithTheScaleBothWays) {
    ScaleKept kept;
    setTwipsScale(1.5);
    EXPECT_EQ(twipsToPixels(1440), 144);
    EXPECT_EQ(twipsSize(10176, 8244), QSize(1018, 824));
    EXPECT_DOUBLE_EQ(pixelsToTwips(144), 1440);
    EXPECT_DOUBLE_EQ(scaledPoints(12), 18);
    // No setting turns the layouts inside out or flat.
    setTwipsScale(0);
    EXPECT_EQ(twipsToPixels(1440), 96);
}

TEST(DesktopFontScale, FollowsWhatTheFontNeedsAcrossAndDown) {
    struct Case {
        const char* family;
        double points;
        double low, high;
    } cases[] = {
        {"DejaVu Sans", 9, 1, 1},      // the reference itself
        {"DejaVu Sans", 7, 1, 1},      // smaller fonts keep the layouts
        {"DejaVu Sans", 16, 1.7, 1.8}, // wider and taller alike
        {"Cantarell", 11, 1.25, 1.33}, // narrower, but its lines are tall
        {"DejaVu Sans", 200, 4, 4},    // bounded
    };
    for (const Case& c : cases) {
        const QFont font(QString::fromLatin1(c.family), c.points);
        if (QFontInfo(font).family() != QString::fromLatin1(c.family)) {
            ADD_FAILURE() << c.family << " is not installed (scripts/deps)";
            continue;
        }
        const double scale = fontScale(font);
        EXPECT_GE(scale, c.low) << c.family << " " << c.points;
        EXPECT_LE(scale, c.high) << c.family << " " << c.points;
    }
}

TEST(DesktopFontScale, TakenFromTheApplicationsFont) {
    ScaleKept kept;
    const QFont was = QApplication::font();
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 18));
    scaleTwipsToDesktopFont();
    QApplication::setFont(was);
    EXPECT_NEAR(twipsScale(), 2, 0.05);
}
