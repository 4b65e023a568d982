// The mail window with the desktop's font: at Debian's default it keeps its size;
// larger fonts and GNOME's Cantarell grow it, and no text is cut off.
#include "common/fakes/manual_call_queue.h"
#include "common/fakes/recording_message_box.h"
#include "sendora/fakes/recording_transport.h"
#include "sendora/fakes/scripted_file_dialog.h"
#include "sendora/ui/frm000.h"
#include "testing/clipped_texts.h"

#include <QFontInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct FontCase {
    const char* family;
    double points;
};

} // namespace

TEST(Frm000Fonts, GrowsWithTheDesktopFontAndCutsNoText) {
    const FontCase cases[] = {{"DejaVu Sans", 9}, {"DejaVu Sans", 16}, {"Cantarell", 11}};
    QTemporaryDir root, programs;
    const vorlane::Places places(QFile::encodeName(root.path()),
                                 QFile::encodeName(programs.path()));
    for (const FontCase& c : cases) {
        const QFont font(QString::fromLatin1(c.family), c.points);
        ASSERT_EQ(QFontInfo(font).family(), QString::fromLatin1(c.family)) << "scripts/deps";
        vorlane::testing::DesktopFont desktop(font);
        vorlane::fakes::RecordingMessageBox box;
        vorlane::sendora::fakes::ScriptedFileDialog dialog;
        vorlane::sendora::fakes::RecordingTransport transport;
        vorlane::fakes::ManualCallQueue calls;
        vorlane::sendora::Frm000 window(box, dialog, transport, calls, places);
        const std::string which = std::string(c.family) + " " + std::to_string(c.points);

        for (const std::string& cut : vorlane::testing::clippedTexts(window))
            ADD_FAILURE() << which << ": " << cut;
        // The window's texts are in the desktop's font, at its size.
        EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("Label4"))->font().pointSizeF(),
                  c.points)
            << which;
        if (c.points == 9)
            EXPECT_EQ(window.size(), QSize(678, 550)) << "the default keeps today's size";
        else
            EXPECT_GT(window.width(), 678 * 1.2) << which;
    }
}
