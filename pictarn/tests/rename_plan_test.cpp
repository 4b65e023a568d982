// Planning of the renamer's runs: the checks in their order and the renames they give.
#include "pictarn/rules/rename_plan.h"

#include <gtest/gtest.h>

using namespace vorlane::pictarn;
using Icon = vorlane::MessageBox::Icon;

namespace {

const QByteArrayList twelve = {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg", "f.jpg",
                               "g.jpg", "h.jpg", "i.jpg", "j.jpg", "k.jpg", "l.jpg"};

RunRequest request(RunKind kind, const char* code, const char* prefix, const char* suffix,
                   std::vector<bool> selected = {}) {
    RunRequest r;
    r.kind = kind;
    r.names = twelve;
    r.selected = selected.empty() ? std::vector<bool>(12, false) : std::move(selected);
    r.functionCode = QString::fromUtf8(code);
    r.prefix = QString::fromUtf8(prefix);
    r.suffix = QString::fromUtf8(suffix);
    return r;
}

std::vector<bool> only(size_t position) {
    std::vector<bool> s(12, false);
    s[position] = true;
    return s;
}

const QString selfRename = QStringLiteral("Impossible de renommer un fichier en lui-meme !");

TEST(PlanRun, RefusalsComeInTheirOrder) {
    struct Case {
        const char* label;
        RunRequest req;
        QString text;
        QString title;
        Icon icon;
    };
    RunRequest emptyList = request(RunKind::Selected, "1", "x", "");
    emptyList.names.clear();
    emptyList.selected.clear();
    RunRequest dropped = request(RunKind::Selected, "1", "", "", only(0));
    dropped.dropExtension = true;
    const Case cases[] = {
        {"nothing selected", request(RunKind::Selected, "1", "", ""),
         QStringLiteral("Pas de fichier sélectionné !"), QStringLiteral("ATTENTION !"),
         Icon::Information},
        {"empty list", emptyList, QStringLiteral("Pas de fichier sélectionné !"),
         QStringLiteral("ATTENTION !"), Icon::Information},
        {"renaming without texts", request(RunKind::Selected, "1", "", "", only(0)), selfRename,
         QStringLiteral("Erreur !"), Icon::Stop},
        {"renaming without texts, extension dropped", dropped, selfRename,
         QStringLiteral("Erreur !"), Icon::Stop},
        {"all: numbering without texts", request(RunKind::All, "0", "", ""), selfRename,
         QStringLiteral("Erreur !"), Icon::Stop},
        {"all: unknown code without texts", request(RunKind::All, "7", "", ""), selfRename,
         QStringLiteral("Erreur !"), Icon::Stop},
        {"unknown code", request(RunKind::All, "7", "x", ""),
         QStringLiteral("Code fonction 7 inconnu !"), QStringLiteral("ERREUR !"), Icon::Stop},
        {"selected: unknown code", request(RunKind::Selected, "2", "", "", only(3)),
         QStringLiteral("Code fonction 2 inconnu !"), QStringLiteral("ERREUR !"), Icon::Stop},
    };
    for (const Case& c : cases) {
        const RunPlan plan = planRun(c.req);
        ASSERT_TRUE(plan.refusal) << c.label;
        EXPECT_EQ(plan.refusal->text, c.text) << c.label;
        EXPECT_EQ(plan.refusal->title, c.title) << c.label;
        EXPECT_EQ(plan.refusal->icon, c.icon) << c.label;
        EXPECT_TRUE(plan.renames.empty()) << c.label;
    }
}

TEST(PlanRun, TextsThatWouldLeaveTheFolderAreRefused) {
    const std::pair<const char*, const char*> texts[] = {{"../", ""}, {"", "/x"}, {"sub/", "_1"}};
    for (const auto& [prefix, suffix] : texts) {
        for (RunKind kind : {RunKind::Selected, RunKind::All}) {
            const RunPlan plan = planRun(request(kind, "1", prefix, suffix, only(0)));
            ASSERT_TRUE(plan.refusal) << prefix << suffix;
            EXPECT_TRUE(plan.refusal->text.contains(QStringLiteral("« / »")));
            EXPECT_TRUE(plan.renames.empty());
        }
    }
    RunRequest nul = request(RunKind::All, "1", "", "");
    nul.suffix = QStringLiteral("a") + QChar(u'\0');
    EXPECT_TRUE(planRun(nul).refusal);
}

TEST(PlanRun, APrefixThatWouldHideTheFilesIsRefused) {
    // A leading dot hides a file from both lists: it could not be renamed back.
    for (const char* prefix : {".", "..", ".cache_"}) {
        for (RunKind kind : {RunKind::Selected, RunKind::All}) {
            for (const char* code : {"0", "1"}) {
                const RunPlan plan = planRun(request(kind, code, prefix, "", only(0)));
                ASSERT_TRUE(plan.refusal) << prefix;
                EXPECT_EQ(plan.refusal->text,
                          QStringLiteral("Le texte à ajouter au début ne doit pas commencer par "
                                         "« . » : les fichiers renommés seraient cachés. Aucun "
                                         "fichier n'a été renommé."));
                EXPECT_EQ(plan.refusal->title, QStringLiteral("Erreur !"));
                EXPECT_EQ(plan.refusal->icon, Icon::Stop);
                EXPECT_TRUE(plan.renames.empty());
            }
        }
    }
    // A dot further in is a name like any other.
    EXPECT_FALSE(planRun(request(RunKind::All, "1", "a.", ".b", only(0))).refusal);
}

TEST(PlanRun, NamesTheSystemCannotTakeStopTheWholeRun) {
    // "..jpg" with "x" added would become ".x.jpg", a hidden name; the file
    // before it would have been fine, but nothing may be touched.
    RunRequest r;
    r.kind = RunKind::All;
    r.names = {"a.jpg", "..jpg"};
    r.functionCode = QStringLiteral("1");
    r.suffix = QStringLiteral("x");
    const RunPlan plan = planRun(r);
    ASSERT_TRUE(plan.refusal);
    EXPECT_TRUE(plan.refusal->text.contains(QStringLiteral("« ..jpg »")));
    EXPECT_TRUE(plan.renames.empty());
}

TEST(PlanRun, ListedNamesThatWouldLeaveTheFolderStopTheRun) {
    // Found by fuzzing: the texts were checked, the names they join were not.
    for (const QByteArray& odd : {QByteArray("sub/a.jpg"), QByteArray("a\0", 2)}) {
        RunRequest r = request(RunKind::All, "1", "x_", "");
        r.names[5] = odd;
        const RunPlan plan = planRun(r);
        ASSERT_TRUE(plan.refusal) << odd.toStdString();
        EXPECT_EQ(plan.refusal->icon, Icon::Stop);
        EXPECT_TRUE(plan.renames.empty());
    }
}

TEST(PlanRun, NumbersComeFromThePositionInTheWholeList) {
    const RunPlan plan = planRun(request(RunKind::Selected, "0", "", "", only(4)));
    ASSERT_FALSE(plan.refusal);
    ASSERT_EQ(plan.renames.size(), 1u);
    EXPECT_EQ(plan.renames[0].oldName, "e.jpg");
    EXPECT_EQ(plan.renames[0].newName, "05.jpg");
}

TEST(PlanRun, AllRunsOverEveryEntryInListOrderAndLeavesUnchangedNamesAlone) {
    RunRequest r = request(RunKind::All, "0", "n", "");
    r.names[2] = "n03.jpg"; // already what it would become
    const RunPlan plan = planRun(r);
    ASSERT_FALSE(plan.refusal);
    ASSERT_EQ(plan.renames.size(), 11u);
    EXPECT_EQ(plan.renames[0].newName, "n01.jpg");
    EXPECT_EQ(plan.renames[1].newName, "n02.jpg");
    EXPECT_EQ(plan.renames[2].oldName, "d.jpg");
    EXPECT_EQ(plan.renames[10].newName, "n12.jpg");
}

TEST(PlanRun, HandlesListsBeyond256Entries) {
    RunRequest r;
    r.kind = RunKind::All;
    r.functionCode = QStringLiteral("0");
    r.prefix = QStringLiteral("p");
    for (int i = 0; i < 1500; ++i)
        r.names.push_back(QStringLiteral("f%1.jpg").arg(i, 4, 10, QLatin1Char('0')).toUtf8());
    const RunPlan plan = planRun(r);
    ASSERT_FALSE(plan.refusal);
    ASSERT_EQ(plan.renames.size(), 1500u);
    EXPECT_EQ(plan.renames[299].newName, "p0300.jpg");
    EXPECT_EQ(plan.renames[1499].newName, "p1500.jpg");
}

TEST(FailureNotice, ListsEachFileAndWhy) {
    const Notice one = failureNotice({{"a.jpg", "x.jpg", RenameResult::AlreadyExists}});
    EXPECT_EQ(one.text, QStringLiteral("Ce fichier n'a pas été renommé :\n"
                                       "« a.jpg » → « x.jpg » : un fichier de ce nom existe déjà"));
    EXPECT_EQ(one.title, QStringLiteral("Erreur !"));
    EXPECT_EQ(one.icon, Icon::Stop);

    std::vector<RenameFailure> many;
    for (int i = 0; i < 40; ++i)
        many.push_back(
            {"f" + QByteArray::number(i), "g" + QByteArray::number(i), RenameResult::AccessDenied});
    const Notice text = failureNotice(many);
    EXPECT_TRUE(text.text.startsWith(QStringLiteral("Ces fichiers n'ont pas été renommés :")));
    EXPECT_TRUE(text.text.contains(QStringLiteral("« f0 » → « g0 » : accès refusé")));
    EXPECT_FALSE(text.text.contains(QStringLiteral("« f39 »")));
    EXPECT_TRUE(text.text.endsWith(QStringLiteral("… et 25 autres.")));

    // Names that are not UTF-8 are shown as the lists show them.
    EXPECT_TRUE(failureNotice({{"a\xE9.jpg", "b\xE9.jpg", RenameResult::NotFound}})
                    .text.endsWith(QStringLiteral("« a\\xE9.jpg » → « b\\xE9.jpg » : le "
                                                  "fichier n'existe plus")));
}

TEST(PreviewText, OneLinePerRenameInRunOrder) {
    const RunPlan plan = planRun(request(RunKind::Selected, "0", "n", "", {true, false, true}));
    EXPECT_EQ(previewText(plan.renames), QStringLiteral("a.jpg → n01.jpg\nc.jpg → n03.jpg"));
    EXPECT_EQ(previewText({{"a\xE9", "x\xE9"}}), QStringLiteral("a\\xE9 → x\\xE9"));
    EXPECT_EQ(previewText({}), QString());
}

TEST(PreviewText, PastTheLimitTheOthersAreCounted) {
    std::vector<PlannedRename> renames;
    for (int i = 0; i < 1234; ++i)
        renames.push_back({"f" + QByteArray::number(i), "g" + QByteArray::number(i)});
    const QStringList lines = previewText(renames).split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 1001);
    EXPECT_EQ(lines[0], QStringLiteral("f0 → g0"));
    EXPECT_EQ(lines[999], QStringLiteral("f999 → g999"));
    EXPECT_EQ(lines[1000], QStringLiteral("… et 234 autres."));
    // Exactly at the limit there is nothing more to say.
    renames.resize(1000);
    EXPECT_EQ(previewText(renames).split(QLatin1Char('\n')).size(), 1000);
}

} // namespace

namespace {

TEST(ExpectedResults, ARenameIsSkippedWhenItsNameIsTakenWhenItsTurnComes) {
    using R = RenameResult;
    const struct {
        std::vector<PlannedRename> renames;
        QByteArrayList taken;
        std::vector<R> expected;
    } cases[] = {
        // Taken by a file that is renamed later in the run: still taken.
        {{{"a", "x_a"}, {"x_a", "x_x_a"}}, {"a", "x_a"}, {R::AlreadyExists, R::Done}},
        // Freed by an earlier rename of the run: free.
        {{{"x_a", "y"}, {"a", "x_a"}}, {"a", "x_a"}, {R::Done, R::Done}},
        // Taken by a rename earlier in the same run.
        {{{"a", "n"}, {"b", "n"}}, {"a", "b"}, {R::Done, R::AlreadyExists}},
        // Taken by a subfolder.
        {{{"a", "d"}}, {"a", "d"}, {R::AlreadyExists}},
        {{}, {"a"}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(expectedResults(c.renames, c.taken), c.expected);

    // In a case-blind folder another case of a taken name is taken, but a
    // file's own name in another case is its own.
    const struct {
        std::vector<PlannedRename> renames;
        QByteArrayList taken;
        std::vector<R> caseBlind;
        std::vector<R> caseSensitive;
    } caseCases[] = {
        {{{"a.jpg", "X_a.jpg"}}, {"a.jpg", "x_a.jpg"}, {R::AlreadyExists}, {R::Done}},
        {{{"\xC3\xA9t\xC3\xA9", "x"}, {"b", "\xC3\x89T\xC3\x89"}},
         {"\xC3\xA9t\xC3\xA9", "b"},
         {R::Done, R::Done},
         {R::Done, R::Done}},
        {{{"a", "n"}, {"b", "N"}}, {"a", "b"}, {R::Done, R::AlreadyExists}, {R::Done, R::Done}},
        {{{"photo.jpg", "PHOTO.JPG"}}, {"photo.jpg"}, {R::Done}, {R::Done}},
    };
    for (const auto& c : caseCases) {
        EXPECT_EQ(expectedResults(c.renames, c.taken, true), c.caseBlind);
        EXPECT_EQ(expectedResults(c.renames, c.taken, false), c.caseSensitive);
    }
    EXPECT_EQ(previewText({{"a.jpg", "b.jpg"}, {"c.jpg", "d.jpg"}}, {R::AlreadyExists, R::Done}),
              QStringLiteral("a.jpg → b.jpg : ignoré, un fichier de ce nom existe déjà\n"
                             "c.jpg → d.jpg"));
}

} // namespace
