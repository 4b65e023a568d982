// The viewer's window tests that only Windows can set up: names no code page
// holds, a folder named like a picture, and a picture another program holds
// open without sharing.
#include "pictarn/tests/viewer_fixture.h"

#include <windows.h>
#undef MessageBox // the macro would rename the message-box seam

using namespace vorlane::pictarn;
using namespace vorlane::pictarn::testing;

namespace {

TEST_F(FrmVisuTest, NamesOutsideTheCodePageShowAndLoad) {
    const std::vector<OddName> odd = oddNames();
    writeRaw(odd[0].bytes + ".jpg", encode(filled(60, 20, Qt::red), "JPEG"));
    writeRaw(odd[1].bytes + ".jpg", encode(filled(20, 60, Qt::blue), "JPEG"));
    writeRaw("photo.txt", rawAt(odd[0].bytes + ".jpg"));
    auto v = open();
    EXPECT_EQ(v->TxtChemin->text(), root() + odd[0].shown + ".jpg");
    ASSERT_TRUE(v->Picture1->hasPicture());
    EXPECT_EQ(v->Picture1->pictureRect(), expectedRect(*v, {60, 20}));

    // Each row shows its own name and its own picture.
    EXPECT_EQ(v->Fi->names(), (QStringList{odd[1].shown + ".jpg", odd[0].shown + ".jpg"}));
    clickFile(*v, odd[1].shown + ".jpg");
    EXPECT_EQ(v->TxtChemin->text(), root() + "/" + odd[1].shown + ".jpg");
    ASSERT_TRUE(v->Picture1->hasPicture());
    EXPECT_EQ(v->Picture1->pictureRect(), expectedRect(*v, {20, 60}));
    // Typed, as a user would.
    v->TxtChemin->setText(at(odd[0].shown + ".jpg"));
    ASSERT_TRUE(v->Picture1->hasPicture());
    EXPECT_EQ(v->Picture1->pictureRect(), expectedRect(*v, {60, 20}));
}

TEST_F(FrmVisuTest, AFolderNamedLikeAPictureIsListedAsAFolderAndShowsNothing) {
    write("b.jpg", encode(filled(40, 30, Qt::blue), "JPEG"));
    write("a.jpg/dedans.txt", "x");
    write("photo.txt", at("a.jpg").toUtf8());
    auto v = open();
    EXPECT_EQ(v->TxtChemin->text(), at("a.jpg"));
    EXPECT_FALSE(v->Picture1->hasPicture());
    EXPECT_EQ(v->Fi->names(), QStringList{"b.jpg"});
    EXPECT_EQ(v->Dos->findItems(QStringLiteral("a.jpg"), Qt::MatchEndsWith).size(), 1);
    EXPECT_TRUE(messages.calls.empty());
}

TEST_F(FrmVisuTest, APictureHeldOpenWithoutSharingShowsNothingUntilItIsLetGo) {
    write("a.jpg", encode(filled(40, 30, Qt::blue), "JPEG"));
    write("b.jpg", encode(filled(30, 40, Qt::red), "JPEG"));
    // Another program holds a.jpg open and lets no one else open it.
    HANDLE held = CreateFileW(at("a.jpg").toStdWString().c_str(), GENERIC_READ, 0, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    write("photo.txt", at("a.jpg").toUtf8());
    auto v = open();
    EXPECT_EQ(v->TxtChemin->text(), at("a.jpg"));
    EXPECT_FALSE(v->Picture1->hasPicture());
    v->TxtChemin->setText(at("b.jpg"));
    EXPECT_TRUE(v->Picture1->hasPicture());
    CloseHandle(held);
    v->TxtChemin->setText(at("a.jpg"));
    ASSERT_TRUE(v->Picture1->hasPicture());
    EXPECT_EQ(v->Picture1->pictureRect(), expectedRect(*v, {40, 30}));
    EXPECT_TRUE(messages.calls.empty());
}

} // namespace
