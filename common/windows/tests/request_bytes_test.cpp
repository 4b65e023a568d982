// Request files on Windows: read whole within the bound, by names Windows keeps in UTF-16.
#include "common/read_txt.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using vorlane::ReadError;

TEST(WindowsRequestFile, ReadsTheWholeFileOrSaysWhyNot) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.path() + QLatin1Char('/');
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(folder + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    write(QStringLiteral("Email.txt"), "dupont@example.org\r\nBonjour \xe9t\xe9");
    write(QString::fromUtf8("r\xc3\xa9ponse.txt"), "caf\xc3\xa9");
    QDir(folder).mkdir(QStringLiteral("dossier"));

    const auto text = vorlane::ReadTxT(folder, QStringLiteral("Email.txt"), 1024);
    ASSERT_TRUE(text.ok());
    EXPECT_EQ(*text, QString::fromUtf8("dupont@example.org\r\nBonjour \xc3\xa9t\xc3\xa9"))
        << "Windows-1252 bytes, line ends kept";
    const auto accented = vorlane::ReadTxT(folder, QString::fromUtf8("r\xc3\xa9ponse.txt"), 1024);
    ASSERT_TRUE(accented.ok());
    EXPECT_EQ(*accented, QString::fromUtf8("caf\xc3\xa9"));

    struct {
        const char* what;
        QString name;
        std::size_t bound;
        ReadError error;
    } failures[] = {
        {"missing", QStringLiteral("absent.txt"), 1024, ReadError::Missing},
        {"a folder", QStringLiteral("dossier"), 1024, ReadError::NotRegularFile},
        {"past the bound", QStringLiteral("Email.txt"), 10, ReadError::TooLarge},
    };
    for (const auto& f : failures) {
        const auto result = vorlane::ReadTxT(folder, f.name, f.bound);
        ASSERT_FALSE(result.ok()) << f.what;
        EXPECT_EQ(result.error(), f.error) << f.what;
    }
    const auto device = vorlane::readRequestBytes("NUL", 1024);
    ASSERT_FALSE(device.ok());
    EXPECT_EQ(device.error(), ReadError::NotRegularFile) << "a device is never read";
}

} // namespace
