// The renamer's window tests that only Windows can set up: names no code
// page holds, names that differ in letter case alone, a file another program
// holds open, and a read-only file.
#include "pictarn/tests/renamer_fixture.h"

#include <QSet>
#include <QTest>
#include <windows.h>
#undef MessageBox // the macro would rename the message-box seam

using namespace vorlane::pictarn;
using namespace vorlane::pictarn::testing;
using Icon = vorlane::MessageBox::Icon;

namespace {

TEST_F(FrmRenomerTest, NamesOutsideTheCodePageAreRenamedExactly) {
    struct Case {
        const char* label;
        QByteArray name;
        QByteArray renamed; // with "x_" in front and "_1" at the end
    };
    const std::vector<OddName> odd = oddNames();
    const Case cases[] = {
        {"Greek", odd[0].bytes + ".jpg", "x_" + odd[0].bytes + "_1.jpg"},
        {"outside the BMP", odd[1].bytes + ".jpg", "x_" + odd[1].bytes + "_1.jpg"},
        {"composed é", "caf\xC3\xA9.jpg", "x_caf\xC3\xA9_1.jpg"},
        {"decomposed é", "cafe\xCC\x81.jpg", "x_cafe\xCC\x81_1.jpg"},
    };
    QByteArrayList all;
    for (const Case& c : cases) {
        writeBytes(c.name, c.name);
        all.push_back(c.name);
    }
    std::sort(all.begin(), all.end());
    ASSERT_EQ(bytesIn(), all);

    for (const Case& c : cases) {
        messages.calls.clear();
        auto w = open();
        const QStringList shown = w.controls.File1->names();
        ASSERT_EQ(QSet<QString>(shown.begin(), shown.end()).size(), qsizetype(std::size(cases)))
            << c.label;
        selectBytes(*w, c.name);
        w.controls.deb->setText("x_");
        w.controls.fin->setText("_1");
        QTest::mouseClick(w.controls.Command1, Qt::LeftButton);
        EXPECT_EQ(texts(), QStringList{question}) << c.label;
        QByteArrayList expected = all;
        expected.replace(expected.indexOf(c.name), c.renamed);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(bytesIn(), expected) << c.label;
        EXPECT_EQ(readBytes(c.renamed), c.name) << c.label;
        ASSERT_TRUE(renameNamed(root().toUtf8() + c.renamed, root().toUtf8() + c.name));
    }
}

TEST_F(FrmRenomerTest, ANameTakenInAnotherLetterCaseIsNeverReplaced) {
    // The file system is blind to case: "X_a.jpg" is the name "x_a.jpg" has.
    write("a.jpg", "a");
    write("b.jpg", "b");
    write("x_a.jpg", "taken");
    auto w = open();
    w.controls.deb->setText("X_");
    select(*w, {"a.jpg", "b.jpg"});
    QTest::mouseClick(w.controls.Command1, Qt::LeftButton);
    ASSERT_EQ(messages.calls.size(), 2u);
    // The question already said so.
    EXPECT_EQ(messages.calls[0].details,
              QStringLiteral("a.jpg → X_a.jpg : ignoré, un fichier de ce nom existe déjà\n"
                             "b.jpg → X_b.jpg"));
    EXPECT_EQ(messages.calls[1].text,
              QStringLiteral("Ce fichier n'a pas été renommé :\n« a.jpg » → « X_a.jpg » : un "
                             "fichier de ce nom existe déjà"));
    EXPECT_EQ(read("a.jpg"), "a");
    EXPECT_EQ(read("x_a.jpg"), "taken");
    EXPECT_EQ(read("X_b.jpg"), "b");
    EXPECT_EQ(bytesIn(), (QByteArrayList{"X_b.jpg", "a.jpg", "x_a.jpg"}));

    // The undo takes back what was done, and only that.
    messages.calls.clear();
    w.controls.undo->trigger();
    EXPECT_TRUE(messages.calls.empty());
    EXPECT_EQ(bytesIn(), (QByteArrayList{"a.jpg", "b.jpg", "x_a.jpg"}));
}

TEST_F(FrmRenomerTest, AFileHeldOpenElsewhereIsNamedAndTheRunGoesOn) {
    write("a.jpg", "a");
    write("b.jpg", "b");
    // Another program reads a.jpg and lets no one move it meanwhile.
    HANDLE held = CreateFileW(at("a.jpg").toStdWString().c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    auto w = open();
    w.controls.deb->setText("x_");

    select(*w, {"a.jpg"});
    QTest::mouseClick(w.controls.Command1, Qt::LeftButton);
    ASSERT_EQ(messages.calls.size(), 2u);
    EXPECT_EQ(
        messages.calls[1].text,
        QStringLiteral("Ce fichier n'a pas été renommé :\n« a.jpg » → « x_a.jpg » : accès refusé"));
    EXPECT_EQ(messages.calls[1].icon, Icon::Stop);

    messages.calls.clear();
    QTest::mouseClick(w.controls.Command2, Qt::LeftButton);
    EXPECT_EQ(texts(), QStringList{question});
    EXPECT_EQ(filesIn(), (QStringList{"a.jpg", "x_b.jpg"}));
    CloseHandle(held);
    // Let go, it moves like any other.
    QTest::mouseClick(w.controls.Command4, Qt::LeftButton);
    select(*w, {"a.jpg"});
    QTest::mouseClick(w.controls.Command1, Qt::LeftButton);
    EXPECT_EQ(read("x_a.jpg"), "a");
}

TEST_F(FrmRenomerTest, AReadOnlyFileIsRenamedAndStaysReadOnly) {
    // Windows guards a read-only file's content, not its name.
    write("a.jpg", "a");
    const std::wstring before = at("a.jpg").toStdWString();
    ASSERT_TRUE(SetFileAttributesW(before.c_str(), FILE_ATTRIBUTE_READONLY));
    auto w = open();
    w.controls.deb->setText("x_");
    QTest::mouseClick(w.controls.Command2, Qt::LeftButton);
    EXPECT_EQ(texts(), QStringList{question});
    EXPECT_EQ(read("x_a.jpg"), "a");
    const std::wstring after = at("x_a.jpg").toStdWString();
    EXPECT_TRUE(GetFileAttributesW(after.c_str()) & FILE_ATTRIBUTE_READONLY);
    SetFileAttributesW(after.c_str(), FILE_ATTRIBUTE_NORMAL);
}

} // namespace
