// Pictures loaded on Windows: files on a disk by their UTF-16 names; folders and devices refused.
#include "pictarn/platform/qt_picture_loader.h"
#include "pictarn/tests/test_pictures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using vorlane::pictarn::QtPictureLoader;

TEST(WindowsPictureFile, LoadsPicturesAndRefusesWhatIsNoFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString accented = dir.filePath(QString::fromUtf8("\xc3\xa9t\xc3\xa9 \xe2\x82\xac.jpg"));
    {
        QFile file(accented);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(vorlane::pictarn::testing::encode(
            vorlane::pictarn::testing::filled(40, 30, Qt::red), "JPEG"));
    }
    QDir(dir.path()).mkdir(QStringLiteral("dossier.jpg"));

    QtPictureLoader loader;
    const auto picture = loader.load(accented.toUtf8(), QSize(400, 300));
    ASSERT_TRUE(picture) << "a name outside the code page";
    EXPECT_FALSE(loader.load(dir.filePath(QStringLiteral("dossier.jpg")).toUtf8(), QSize(400, 300)))
        << "a folder";
    EXPECT_FALSE(loader.load("NUL", QSize(400, 300))) << "a device";
    EXPECT_FALSE(loader.load(dir.filePath(QStringLiteral("absent.jpg")).toUtf8(), QSize(400, 300)));
}

} // namespace
