// The built-in icons render for every program.
#include "common/program_icon.h"

#include <QImage>
#include <gtest/gtest.h>

TEST(ProgramIcon, EveryProgramHasAVisibleIcon) {
    for (const char* program : {"sendora", "pictarn", "spoolet", "lumoset", "lumora"}) {
        const QIcon icon = vorlane::programIcon(QString::fromLatin1(program));
        ASSERT_FALSE(icon.isNull()) << program;
        const QImage image = icon.pixmap(32, 32).toImage();
        ASSERT_EQ(image.size(), QSize(32, 32)) << program;
        int opaque = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                opaque += qAlpha(image.pixel(x, y)) > 0;
        EXPECT_GT(opaque, 32 * 32 / 4) << program << " draws almost nothing";
    }
    EXPECT_TRUE(vorlane::programIcon(QStringLiteral("unknown")).isNull());
}
