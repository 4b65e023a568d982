// The printer window and the about window with the desktop's font: at Debian's
// default they keep their sizes and fonts; larger fonts and GNOME's Cantarell
// grow both, and no text is cut off.
#include "spoolet/tests/form1_fixture.h"
#include "spoolet/ui/form2.h"
#include "testing/clipped_texts.h"

#include <QFontInfo>
#include <QLabel>
#include <QListWidget>

namespace vorlane::spoolet {
namespace {

struct FontCase {
    const char* family;
    double points;
};

class DesktopFontsTest : public Form1Fixture {};

TEST_F(DesktopFontsTest, WindowsAndTheirFontsGrowWithTheDesktopFontAndCutNoText) {
    const FontCase cases[] = {{"DejaVu Sans", 9}, {"DejaVu Sans", 16}, {"Cantarell", 11}};
    for (const FontCase& c : cases) {
        const QFont font(QString::fromLatin1(c.family), c.points);
        ASSERT_EQ(QFontInfo(font).family(), QString::fromLatin1(c.family)) << "scripts/deps";
        vorlane::testing::DesktopFont desktop(font);
        const std::string which = std::string(c.family) + " " + std::to_string(c.points);
        const auto form = make();
        Form2& about = form->about();
        for (const QWidget* window :
             {static_cast<QWidget*>(form.get()), static_cast<QWidget*>(&about)})
            for (const std::string& cut : vorlane::testing::clippedTexts(*window))
                ADD_FAILURE() << which << ", " << window->objectName().toStdString() << ": " << cut;

        const double list =
            form->findChild<QListWidget*>(QStringLiteral("List1"))->font().pointSizeF();
        const double title =
            about.findChild<QLabel*>(QStringLiteral("Label5"))->font().pointSizeF();
        if (c.points == 9) {
            EXPECT_EQ(form->size(), QSize(609, 287)) << "the default keeps today's size";
            EXPECT_EQ(about.size(), QSize(303, 206));
            EXPECT_EQ(list, 12);
            EXPECT_EQ(title, 12);
        } else {
            EXPECT_GT(form->width(), 609 * 1.2) << which;
            EXPECT_GT(about.width(), 303 * 1.2) << which;
            EXPECT_GT(list, 12 * 1.2) << which;
            EXPECT_GT(title, 12 * 1.2) << which;
        }
    }
}

} // namespace
} // namespace vorlane::spoolet
