// The renamer's window tests that only POSIX systems can set up: names that
// are no UTF-8, and another process racing the run from a shell.
#include "pictarn/tests/renamer_fixture.h"
#include "testing/child_process.h"

#include <QSet>
#include <QTest>
#include <cstdio>

using namespace vorlane::pictarn;
using namespace vorlane::pictarn::testing;

namespace {

TEST_F(FrmRenomerTest, AnotherProcessCreatingTheNewNamesDuringARunLosesNoFile) {
    // While "Tout renommer" numbers 1000 files, a shell creates the same new
    // names from the other end (without clobbering, as careful programs do).
    constexpr int fileCount = 1000;
    for (int i = 0; i < fileCount; ++i)
        write(QStringLiteral("img%1.jpg").arg(i, 4, 10, QLatin1Char('0')),
              "photo " + QByteArray::number(i));
    auto w = open();
    QTest::mouseClick(w.controls.Option1[0], Qt::LeftButton);
    w.controls.deb->setText("n");
    // The shell waits for the signal file, so that both start together.
    const std::string script =
        "until [ -e .go ]; do :; done; set -C; for ((i = " + std::to_string(fileCount) +
        "; i >= 1; i--)); do printf -v f 'n%04d.jpg' $i; "
        "echo \"autre $i\" > \"$f\" 2>/dev/null; done";
    vorlane::testing::ProcessOptions options({"bash", "-c", script});
    options.workingDirectory = rootDir.path().toStdString();
    vorlane::testing::ChildProcess racer(options);
    write(".go", "");
    QTest::mouseClick(w.controls.Command2, Qt::LeftButton);
    ASSERT_TRUE(racer.waitFor(std::chrono::seconds(60)));
    QFile::remove(at(".go"));

    // Every photo is there once, under its old name or a new one; every file
    // the shell made holds what it wrote.
    std::vector<int> seen(fileCount, 0);
    for (const QString& name : filesIn()) {
        const QByteArray bytes = read(name);
        if (bytes.startsWith("photo ")) {
            const int i = bytes.mid(6).toInt();
            ASSERT_TRUE(i >= 0 && i < fileCount) << bytes.toStdString();
            ++seen[size_t(i)];
            EXPECT_TRUE(name == QStringLiteral("img%1.jpg").arg(i, 4, 10, QLatin1Char('0')) ||
                        name == QStringLiteral("n%1.jpg").arg(i + 1, 4, 10, QLatin1Char('0')))
                << name.toStdString();
        } else {
            EXPECT_EQ(bytes, "autre " + QByteArray::number(name.mid(1, 4).toInt()) + "\n")
                << name.toStdString();
        }
    }
    for (int i = 0; i < fileCount; ++i)
        EXPECT_EQ(seen[size_t(i)], 1) << "photo " << i;
    // "Tout renommer" skips what it cannot rename without a word.
    EXPECT_EQ(texts(), QStringList{question});
}

TEST_F(FrmRenomerTest, NamesAreRenamedByteForByteAndLookAlikesAreLeftAlone) {
    // Names that are not UTF-8, U+FFFD itself, and pairs that a decoding
    // list would show alike: each row renames its own file, exactly.
    struct Case {
        const char* label;
        QByteArray name;
        QString shown;
        QByteArray renamed; // with "x_" in front and "_1" at the end
    };
    const Case cases[] = {
        {"Latin-1 é", "caf\xE9.jpg", QStringLiteral("caf\\xE9.jpg"), "x_caf\xE9_1.jpg"},
        {"U+FFFD itself", "caf\xEF\xBF\xBD.jpg", QStringLiteral("caf\uFFFD.jpg"),
         "x_caf\xEF\xBF\xBD_1.jpg"},
        {"UTF-8 é", "caf\xC3\xA9.jpg", QStringLiteral("café.jpg"), "x_caf\xC3\xA9_1.jpg"},
        {"decomposed é", "cafe\xCC\x81.jpg", QStringLiteral("cafe\u0301.jpg"),
         "x_cafe\xCC\x81_1.jpg"},
        {"invalid byte in the extension", "photo.jp\xE7", QStringLiteral("photo.jp\\xE7"),
         "x_photo_1.jp\xE7"},
        {"escape-like text", "caf\\xE9.jpg", QStringLiteral("caf\\\\xE9.jpg"), "x_caf\\xE9_1.jpg"},
    };
    for (const Case& c : cases)
        writeBytes(c.name, c.name);
    QByteArrayList all;
    for (const Case& c : cases)
        all.push_back(c.name);
    std::sort(all.begin(), all.end());
    ASSERT_EQ(bytesIn(), all);

    for (const Case& c : cases) {
        messages.calls.clear();
        auto w = open();
        // Every entry is shown, and shown differently from every other.
        QStringList shown = w.controls.File1->names();
        ASSERT_EQ(shown.size(), qsizetype(std::size(cases))) << c.label;
        ASSERT_EQ(QSet<QString>(shown.begin(), shown.end()).size(), shown.size()) << c.label;
        ASSERT_TRUE(shown.contains(c.shown)) << c.label;

        select(*w, {c.shown});
        w.controls.deb->setText("x_");
        w.controls.fin->setText("_1");
        QTest::mouseClick(w.controls.Command1, Qt::LeftButton);
        EXPECT_EQ(texts(), QStringList{question}) << c.label;
        QByteArrayList expected = all;
        expected.replace(expected.indexOf(c.name), c.renamed);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(bytesIn(), expected) << c.label;
        EXPECT_EQ(readBytes(c.renamed), c.name) << c.label;
        // Put it back by hand for the next row.
        ASSERT_EQ(::rename((QFile::encodeName(root()) + c.renamed).constData(),
                           (QFile::encodeName(root()) + c.name).constData()),
                  0);
    }
}

} // namespace
