// The viewer's window tests that only POSIX systems can set up: names that
// are no UTF-8, pipes and links named like pictures, and paths as long as
// POSIX takes them.
#include "pictarn/tests/viewer_fixture.h"

#include <QDir>
#include <climits>
#include <sys/stat.h>

using namespace vorlane::pictarn;
using namespace vorlane::pictarn::testing;

namespace {

TEST_F(FrmVisuTest, NamesThatAreNotUtf8ShowByTheirBytes) {
    // Latin-1 "é" is no UTF-8; its look-alike holds U+FFFD itself.
    writeRaw("a\xE9.jpg", encode(filled(60, 20, Qt::red), "JPEG"));
    writeRaw("a\xEF\xBF\xBD.jpg", encode(filled(20, 60, Qt::blue), "JPEG"));
    writeRaw("photo.txt", rawAt("a\xE9.jpg"));
    {
        auto v = open();
        // Shown in the host's code page, loaded by its bytes.
        EXPECT_EQ(v->TxtChemin->text(), root() + QStringLiteral("a\u00e9.jpg"));
        ASSERT_TRUE(v->Picture1->hasPicture());
        EXPECT_EQ(v->Picture1->pictureRect(), expectedRect(*v, {60, 20}));
    }
    // From the command line: file-system bytes, shown as the lists show
    // names, the invalid byte escaped, so the two never look alike.
    QStringList shown;
    for (const auto& [name, size] : {std::pair{QByteArray("a\xE9.jpg"), QSize(60, 20)},
                                     std::pair{QByteArray("a\xEF\xBF\xBD.jpg"), QSize(20, 60)}}) {
        auto v = open(rawAt(name));
        shown << v->TxtChemin->text();
        ASSERT_TRUE(v->Picture1->hasPicture()) << name.toHex().toStdString();
        EXPECT_EQ(v->Picture1->pictureRect(), expectedRect(*v, size));
    }
    EXPECT_EQ(shown, (QStringList{root() + QStringLiteral("a\\xE9.jpg"),
                                  root() + QStringLiteral("a\uFFFD.jpg")}));
}

TEST_F(FrmVisuTest, EachRowOfTheFileListShowsItsOwnFile) {
    // Two names a decoding list would show alike: each row has its own text
    // and shows its own picture.
    writeRaw("a\xE9.jpg", encode(filled(60, 20, Qt::red), "JPEG"));
    writeRaw("a\xEF\xBF\xBD.jpg", encode(filled(20, 60, Qt::blue), "JPEG"));
    auto v = open();
    EXPECT_EQ(v->Fi->names(), (QStringList{"a\\xE9.jpg", QStringLiteral("a\uFFFD.jpg")}));
    clickFile(*v, QStringLiteral("a\uFFFD.jpg"));
    ASSERT_TRUE(v->Picture1->hasPicture());
    EXPECT_EQ(v->Picture1->pictureRect(), expectedRect(*v, {20, 60}));
    clickFile(*v, QStringLiteral("a\\xE9.jpg"));
    // The root folder's own "/" and the join's: a doubled separator.
    EXPECT_EQ(v->TxtChemin->text(), root() + QStringLiteral("/a\\xE9.jpg"));
    ASSERT_TRUE(v->Picture1->hasPicture());
    EXPECT_EQ(v->Picture1->pictureRect(), expectedRect(*v, {60, 20}));
}

TEST_F(FrmVisuTest, PhotoTxtLongerThanAPathIsNoPath) {
    // PATH_MAX bytes can still be a path (the longest one the system takes,
    // and a line break); one more and the file is no path: the box stays empty.
    QString deep = rootDir.path();
    while (deep.size() < PATH_MAX - 210)
        deep += "/" + QString(200, 'd');
    ASSERT_TRUE(QDir().mkpath(deep));
    const QString longest = deep + "/" + QString(PATH_MAX - 1 - deep.size() - 5, 'f') + ".jpg";
    ASSERT_TRUE(writeBytes(longest, encode(filled(40, 30, Qt::blue), "JPEG")));
    write("photo.txt", longest.toUtf8() + "\n");
    EXPECT_EQ(open()->TxtChemin->text(), longest + "\n");
    write("photo.txt", longest.toUtf8() + "\n\n");
    auto v = open();
    EXPECT_TRUE(v->TxtChemin->text().isEmpty());
    EXPECT_FALSE(v->Picture1->hasPicture());
    EXPECT_TRUE(messages.calls.empty());
}

TEST_F(FrmVisuTest, PipesNamedLikePicturesNeitherListNorBlock) {
    // Opening a pipe that no one writes to would wait for ever.
    const QByteArray jpeg = encode(filled(40, 30, Qt::blue), "JPEG");
    write("b.jpg", jpeg);
    write("c.jpg", jpeg);
    ASSERT_EQ(::mkfifo(QFile::encodeName(at("a.jpg")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(at("a.jpg"), at("lien.jpg")));
    write("photo.txt", at("a.jpg").toUtf8());
    auto v = open();
    EXPECT_EQ(v->TxtChemin->text(), at("a.jpg"));
    EXPECT_FALSE(v->Picture1->hasPicture());
    EXPECT_EQ(v->Fi->names(), (QStringList{"b.jpg", "c.jpg"}));

    // A listed picture that became a pipe since the list was read.
    ASSERT_TRUE(QFile::remove(at("c.jpg")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(at("c.jpg")).constData(), 0600), 0);
    clickFile(*v, "b.jpg");
    EXPECT_TRUE(v->Picture1->hasPicture());
    clickFile(*v, "c.jpg");
    EXPECT_EQ(v->TxtChemin->text(), root() + "/c.jpg");
    EXPECT_FALSE(v->Picture1->hasPicture());
    v->TxtChemin->setText(at("lien.jpg"));
    EXPECT_FALSE(v->Picture1->hasPicture());
    EXPECT_TRUE(messages.calls.empty());
}

TEST_F(FrmVisuTest, LongPathsBrowseAndLoadOrQuietlyDoNot) {
    // Folders of 200 characters, down to a picture whose path is 4000 long.
    QString deep = rootDir.path();
    while (deep.size() < 4000 - 210)
        deep += "/" + QString(200, 'd');
    const QString name = QString(4000 - deep.size() - 5, 'f') + ".jpg";
    ASSERT_TRUE(QDir().mkpath(deep));
    ASSERT_TRUE(writeBytes(deep + "/" + name, encode(filled(40, 30, Qt::blue), "JPEG")));
    auto v = open();
    ASSERT_TRUE(moveTo(v->Dos, deep));
    EXPECT_EQ(v->Fi->names(), QStringList{name});
    clickFile(*v, name);
    EXPECT_EQ(v->TxtChemin->text().size(), 4000);
    EXPECT_TRUE(v->Picture1->hasPicture());

    // Longer than the system takes: nothing shown, the lists stay where they were.
    const QString tooLong = deep + "/" + QString(300, 'x') + "/" + QString(3000, 'y');
    v->TxtChemin->setText(tooLong);
    EXPECT_FALSE(v->Picture1->hasPicture());
    EXPECT_FALSE(moveTo(v->Dos, tooLong));
    EXPECT_EQ(v->Dos->path(), deep);
    EXPECT_TRUE(messages.calls.empty());
}

} // namespace
