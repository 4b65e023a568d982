// The renamer window in a temporary folder, answered by a recording message box.
#include "pictarn/drive_list.h"
#include "pictarn/file_list.h"
#include "pictarn/folder_list.h"
#include "pictarn/frm_renomer.h"
#include "pictarn/tests/window_fixture.h"
#include "testing/child_process.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace vorlane::pictarn;
using namespace vorlane::pictarn::testing;
using Button = vorlane::MessageBox::Button;
using Icon = vorlane::MessageBox::Icon;

namespace {

class FrmRenomerTest : public RootFolderTest {
protected:
    std::unique_ptr<FrmRenomer> open() {
        auto window = std::make_unique<FrmRenomer>(files, messages, places);
        window->show();
        return window;
    }
    static void select(FrmRenomer& w, const QStringList& names) {
        w.File1->clearSelection();
        for (int i = 0; i < w.File1->count(); ++i)
            if (names.contains(w.File1->item(i)->text()))
                w.File1->item(i)->setSelected(true);
    }
    void writeTwelve() {
        for (char c = 'a'; c <= 'l'; ++c)
            write(QStringLiteral("%1.jpg").arg(QLatin1Char(c)), QByteArray(1, c));
    }
    QStringList texts() const {
        QStringList t;
        for (const auto& call : messages.calls)
            t.push_back(call.text);
        return t;
    }
    const QString kQuestion = QStringLiteral("Voulez vous vraiment renommer les fichiers ?");
};

TEST_F(FrmRenomerTest, StartsWithRenommageInTheRootFolder) {
    write("b.jpg", "b");
    write("A.gif", "a");
    write(".cache", "h");
    write("sub/c.jpg", "c");
    auto w = open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Renomeur"));
    EXPECT_TRUE(w->windowFlags() & Qt::Tool);
    EXPECT_EQ(w->size(), QSize(427, 422));
    EXPECT_EQ(w->minimumSize(), w->maximumSize());
    EXPECT_EQ(w->Tag, QStringLiteral("1"));
    EXPECT_TRUE(w->Option1[1]->isChecked());
    EXPECT_FALSE(w->Option1[0]->isChecked());
    EXPECT_FALSE(w->Check1->isChecked());
    EXPECT_EQ(w->Dir1->path(), root());
    // Every file (no pattern), by name; hidden ones are not offered.
    EXPECT_EQ(w->File1->names(), (QStringList{"A.gif", "b.jpg"}));
    EXPECT_EQ(w->Command2->geometry(), QRect(200, 392, 97, 25));
    EXPECT_EQ(w->File1->selectionMode(), QAbstractItemView::ExtendedSelection);

    QTest::mouseClick(w->Option1[0], Qt::LeftButton);
    EXPECT_EQ(w->Tag, QStringLiteral("0"));
    QTest::mouseClick(w->Option1[1], Qt::LeftButton);
    EXPECT_EQ(w->Tag, QStringLiteral("1"));
}

TEST_F(FrmRenomerTest, CancelChangesNothing) {
    writeTwelve();
    auto w = open();
    select(*w, {"c.jpg"});
    w->deb->setText("x_");
    messages.answerWith({Button::Cancel, Button::Cancel});
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    ASSERT_EQ(messages.calls.size(), 2u);
    for (const auto& call : messages.calls) {
        EXPECT_EQ(call.text, kQuestion);
        EXPECT_EQ(call.title, QStringLiteral("ATTENTION !!"));
        EXPECT_EQ(call.icon, Icon::Question);
        EXPECT_EQ(call.buttons, vorlane::MessageBox::Buttons::OkCancel);
    }
    EXPECT_EQ(filesIn().size(), 12);
    EXPECT_TRUE(filesIn().contains("c.jpg"));
}

TEST_F(FrmRenomerTest, RenommerWithoutSelectionSaysSo) {
    writeTwelve();
    auto w = open();
    w->deb->setText("x_");
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    EXPECT_EQ(texts(), (QStringList{kQuestion, "Pas de fichier sélectionné !"}));
    EXPECT_EQ(messages.calls[1].title, QStringLiteral("ATTENTION !"));
    EXPECT_EQ(messages.calls[1].icon, Icon::Information);
    EXPECT_TRUE(filesIn().contains("a.jpg"));
}

TEST_F(FrmRenomerTest, SelfRenameRefusalDependsOnRunAndFunction) {
    struct Case {
        const char* label;
        int option;
        bool all;
        bool drop;
        bool refused;
    };
    const Case cases[] = {
        {"Renommer, Renommage", 1, false, false, true},
        {"Renommer, Renommage, extension dropped", 1, false, true, true},
        {"Tout renommer, Numérotation", 0, true, false, true},
        {"Tout renommer, Renommage", 1, true, false, true},
        {"Renommer, Numérotation", 0, false, false, false},
    };
    for (const Case& c : cases) {
        messages.calls.clear();
        writeTwelve();
        auto w = open();
        QTest::mouseClick(w->Option1[c.option], Qt::LeftButton);
        w->Check1->setChecked(c.drop);
        select(*w, {"e.jpg"});
        QTest::mouseClick(c.all ? w->Command2 : w->Command1, Qt::LeftButton);
        if (c.refused) {
            ASSERT_EQ(messages.calls.size(), 2u) << c.label;
            EXPECT_EQ(messages.calls[1].text,
                      QStringLiteral("Impossible de renommer un fichier en lui-meme !"))
                << c.label;
            EXPECT_EQ(messages.calls[1].title, QStringLiteral("Erreur !"));
            EXPECT_EQ(messages.calls[1].icon, Icon::Stop);
            EXPECT_TRUE(filesIn().contains("e.jpg")) << c.label;
        } else {
            EXPECT_EQ(messages.calls.size(), 1u) << c.label;
            // Position 4 of a list of 12: the fifth number, two digits.
            EXPECT_FALSE(filesIn().contains("e.jpg")) << c.label;
            EXPECT_EQ(read("05.jpg"), "e") << c.label;
            QFile::rename(at("05.jpg"), at("e.jpg"));
        }
    }
}

TEST_F(FrmRenomerTest, RunsRenameAndRefreshTheListWithoutSelection) {
    writeTwelve();
    auto w = open();
    w->deb->setText("vac_");
    w->fin->setText("_2011");
    select(*w, {"a.jpg", "l.jpg"});
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    EXPECT_EQ(messages.calls.size(), 1u);
    EXPECT_EQ(read("vac_a_2011.jpg"), "a");
    EXPECT_EQ(read("vac_l_2011.jpg"), "l");
    EXPECT_TRUE(w->File1->names().contains("vac_a_2011.jpg"));
    EXPECT_FALSE(w->File1->names().contains("a.jpg"));
    EXPECT_TRUE(w->File1->selectedItems().isEmpty());

    QTest::mouseClick(w->Option1[0], Qt::LeftButton);
    w->deb->setText("p");
    w->fin->clear();
    w->Check1->setChecked(true);
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    QStringList expected;
    for (int i = 1; i <= 12; ++i)
        expected.push_back(QStringLiteral("p%1").arg(i, 2, 10, QLatin1Char('0')));
    EXPECT_EQ(filesIn(), expected);
    EXPECT_EQ(w->File1->names(), expected);
    // The list is sorted by name: b..k first, then the two renamed ones.
    EXPECT_EQ(read("p01"), "b");
    EXPECT_EQ(read("p11"), "a");
}

TEST_F(FrmRenomerTest, CollisionKeepsBothFiles) {
    write("a.jpg", "premier");
    write("a_1.jpg", "second");
    auto w = open();
    w->fin->setText("_1");

    // Renommer: goes on, then one message names the file that stayed.
    select(*w, {"a.jpg"});
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    ASSERT_EQ(messages.calls.size(), 2u);
    EXPECT_EQ(messages.calls[1].text,
              QStringLiteral("Ce fichier n'a pas été renommé :\n« a.jpg » → « a_1.jpg » : un "
                             "fichier de ce nom existe déjà"));
    EXPECT_EQ(read("a.jpg"), "premier");
    EXPECT_EQ(read("a_1.jpg"), "second");

    // Tout renommer: skips it silently, renames the others.
    messages.calls.clear();
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    EXPECT_EQ(texts(), QStringList{kQuestion});
    EXPECT_EQ(read("a.jpg"), "premier");
    EXPECT_EQ(read("a_1_1.jpg"), "second");
    EXPECT_EQ(filesIn(), (QStringList{"a.jpg", "a_1_1.jpg"}));
}

TEST_F(FrmRenomerTest, TextsWithASlashAreRefusedBeforeAnyFileMoves) {
    write("dossier/a.jpg", "a");
    auto w = open();
    ASSERT_TRUE(w->Dir1->setPath(at("dossier")));
    w->deb->setText("../");
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    ASSERT_EQ(messages.calls.size(), 2u);
    EXPECT_EQ(messages.calls[1].icon, Icon::Stop);
    EXPECT_TRUE(messages.calls[1].text.contains("« / »"));
    EXPECT_EQ(filesIn("dossier"), QStringList{"a.jpg"});
    EXPECT_TRUE(filesIn().isEmpty());
}

TEST_F(FrmRenomerTest, UnknownFunctionCodeStopsBeforeTheFirstFile) {
    writeTwelve();
    auto w = open();
    w->Tag = QStringLiteral("5");
    w->deb->setText("x");
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    EXPECT_EQ(texts(), (QStringList{kQuestion, "Code fonction 5 inconnu !"}));
    EXPECT_EQ(messages.calls[1].title, QStringLiteral("ERREUR !"));
    EXPECT_TRUE(filesIn().contains("a.jpg"));
}

TEST_F(FrmRenomerTest, EmptyFolderRenamesNothing) {
    auto w = open();
    w->deb->setText("x");
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    EXPECT_EQ(texts(), QStringList{kQuestion});
    write("nouveau.jpg", "n");
    // The run refreshed the list; so does "Rafraichir".
    QTest::mouseClick(w->Command4, Qt::LeftButton);
    EXPECT_EQ(w->File1->names(), QStringList{"nouveau.jpg"});
}

TEST_F(FrmRenomerTest, ThousandsOfFilesInOneRun) {
    for (int i = 0; i < 1500; ++i)
        write(QStringLiteral("img%1.jpg").arg(i, 4, 10, QLatin1Char('0')), QByteArray::number(i));
    auto w = open();
    ASSERT_EQ(w->File1->count(), 1500);
    QTest::mouseClick(w->Option1[0], Qt::LeftButton);
    w->deb->setText("n");
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    const QStringList after = filesIn();
    ASSERT_EQ(after.size(), 1500);
    EXPECT_EQ(after.front(), QStringLiteral("n0001.jpg"));
    EXPECT_EQ(after.back(), QStringLiteral("n1500.jpg"));
    EXPECT_EQ(read("n0300.jpg"), "299");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(FrmRenomerTest, AnotherProcessCreatingTheNewNamesDuringARunLosesNoFile) {
    // While "Tout renommer" numbers 1000 files, a shell creates the same new
    // names from the other end (without clobbering, as careful programs do).
    constexpr int kFiles = 1000;
    for (int i = 0; i < kFiles; ++i)
        write(QStringLiteral("img%1.jpg").arg(i, 4, 10, QLatin1Char('0')),
              "photo " + QByteArray::number(i));
    auto w = open();
    QTest::mouseClick(w->Option1[0], Qt::LeftButton);
    w->deb->setText("n");
    // The shell waits for the signal file, so that both start together.
    const std::string script =
        "until [ -e .go ]; do :; done; set -C; for ((i = " + std::to_string(kFiles) +
        "; i >= 1; i--)); do printf -v f 'n%04d.jpg' $i; "
        "echo \"autre $i\" > \"$f\" 2>/dev/null; done";
    vorlane::testing::ProcessOptions options({"bash", "-c", script});
    options.workingDirectory = rootDir.path().toStdString();
    vorlane::testing::ChildProcess racer(options);
    write(".go", "");
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    ASSERT_TRUE(racer.waitFor(std::chrono::seconds(60)));
    QFile::remove(at(".go"));

    // Every photo is there once, under its old name or a new one; every file
    // the shell made holds what it wrote.
    std::vector<int> seen(kFiles, 0);
    for (const QString& name : filesIn()) {
        const QByteArray bytes = read(name);
        if (bytes.startsWith("photo ")) {
            const int i = bytes.mid(6).toInt();
            ASSERT_TRUE(i >= 0 && i < kFiles) << bytes.toStdString();
            ++seen[size_t(i)];
            EXPECT_TRUE(name == QStringLiteral("img%1.jpg").arg(i, 4, 10, QLatin1Char('0')) ||
                        name == QStringLiteral("n%1.jpg").arg(i + 1, 4, 10, QLatin1Char('0')))
                << name.toStdString();
        } else {
            EXPECT_EQ(bytes, "autre " + QByteArray::number(name.mid(1, 4).toInt()) + "\n")
                << name.toStdString();
        }
    }
    for (int i = 0; i < kFiles; ++i)
        EXPECT_EQ(seen[size_t(i)], 1) << "photo " << i;
    // "Tout renommer" skips what it cannot rename without a word.
    EXPECT_EQ(texts(), QStringList{kQuestion});
}

TEST_F(FrmRenomerTest, UnreadableDriveLeavesTheFolderList) {
    write("sub/a.jpg", "a");
    auto w = open();
    ASSERT_TRUE(w->Dir1->setPath(at("sub")));
    w->Drive1->setCurrentIndex(w->Drive1->findText("x:"));
    EXPECT_EQ(w->Dir1->path(), at("sub"));
    EXPECT_EQ(w->File1->names(), QStringList{"a.jpg"});
    EXPECT_TRUE(messages.calls.empty());
}

TEST_F(FrmRenomerTest, QuitterClosesTheWindow) {
    auto w = open();
    QTest::mouseClick(w->Command3, Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
}

} // namespace
