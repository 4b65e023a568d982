// The viewer and the renamer with the desktop's font: at Debian's default the
// layouts keep their sizes; larger fonts and GNOME's Cantarell grow them, and
// no text is cut off.
#include "pictarn/fakes/fake_picture_loader.h"
#include "pictarn/tests/window_fixture.h"
#include "pictarn/ui/frm_renomer.h"
#include "pictarn/ui/frm_visu.h"
#include "testing/clipped_texts.h"

#include <QFontInfo>
#include <QPushButton>

using namespace vorlane::pictarn;

namespace {

struct FontCase {
    const char* family;
    double points;
};
const FontCase fontCases[] = {{"DejaVu Sans", 9}, {"DejaVu Sans", 16}, {"Cantarell", 11}};

class DesktopFontsTest : public vorlane::pictarn::testing::RootFolderTest {};

} // namespace

TEST_F(DesktopFontsTest, ViewerAndRenamerGrowWithTheFontAndCutNoText) {
    fakes::FakePictureLoader pictures;
    for (const FontCase& c : fontCases) {
        const QFont font(QString::fromLatin1(c.family), c.points);
        ASSERT_EQ(QFontInfo(font).family(), QString::fromLatin1(c.family)) << "scripts/deps";
        vorlane::testing::DesktopFont desktop(font);
        const std::string which = std::string(c.family) + " " + std::to_string(c.points);

        FrmVisu viewer(files, pictures, messages, calls, places, std::nullopt);
        viewer.setGeometry(0, 0, 1280, 1024);
        viewer.show();
        FrmRenomer renamer(files, messages, calls, places);
        renamer.show();
        for (const QWidget* window :
             {static_cast<QWidget*>(&viewer), static_cast<QWidget*>(&renamer)})
            for (const std::string& cut : vorlane::testing::clippedTexts(*window))
                ADD_FAILURE() << which << ", " << window->objectName().toStdString() << ": " << cut;

        const QPushButton* close = viewer.findChild<QPushButton*>(QStringLiteral("Command1"));
        if (c.points == 9) {
            EXPECT_EQ(renamer.size(), QSize(427, 422)) << "the default keeps today's size";
            EXPECT_EQ(close->size(), QSize(81, 25));
        } else {
            EXPECT_GT(renamer.width(), 427 * 1.2) << which;
            EXPECT_GT(close->width(), 81 * 1.2) << which;
        }
    }
}
