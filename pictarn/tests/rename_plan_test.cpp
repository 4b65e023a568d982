// Planning of the renamer's runs: the checks in their order and the renames they give.
#include "pictarn/rename_plan.h"

#include <gtest/gtest.h>

using namespace vorlane::pictarn;
using Icon = vorlane::MessageBox::Icon;

namespace {

const QStringList kTwelve = {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg", "f.jpg",
                             "g.jpg", "h.jpg", "i.jpg", "j.jpg", "k.jpg", "l.jpg"};

RunRequest request(RunKind kind, const char* code, const char* prefix, const char* suffix,
                   std::vector<bool> selected = {}) {
    RunRequest r;
    r.kind = kind;
    r.names = kTwelve;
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

const QString kSelfRename = QStringLiteral("Impossible de renommer un fichier en lui-meme !");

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
        {"renaming without texts", request(RunKind::Selected, "1", "", "", only(0)), kSelfRename,
         QStringLiteral("Erreur !"), Icon::Stop},
        {"renaming without texts, extension dropped", dropped, kSelfRename,
         QStringLiteral("Erreur !"), Icon::Stop},
        {"all: numbering without texts", request(RunKind::All, "0", "", ""), kSelfRename,
         QStringLiteral("Erreur !"), Icon::Stop},
        {"all: unknown code without texts", request(RunKind::All, "7", "", ""), kSelfRename,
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

TEST(PlanRun, NamesTheSystemCannotTakeStopTheWholeRun) {
    // ".jpg" with "." added and the extension dropped would be named "."; the
    // file before it would have been fine, but nothing may be touched.
    RunRequest r;
    r.kind = RunKind::All;
    r.names = {QStringLiteral(".jpg"), QStringLiteral("a.jpg")};
    r.functionCode = QStringLiteral("1");
    for (const char* prefix : {".", ".."}) {
        r.prefix = QString::fromUtf8(prefix);
        r.dropExtension = true;
        const RunPlan plan = planRun(r);
        ASSERT_TRUE(plan.refusal) << prefix;
        EXPECT_TRUE(plan.refusal->text.contains(QStringLiteral("« .jpg »")));
        EXPECT_TRUE(plan.renames.empty());
    }
}

TEST(PlanRun, ListedNamesThatWouldLeaveTheFolderStopTheRun) {
    // Found by fuzzing: the texts were checked, the names they join were not.
    for (const QString& odd : {QStringLiteral("sub/a.jpg"), QStringLiteral("a") + QChar(u'\0')}) {
        RunRequest r = request(RunKind::All, "1", "x_", "");
        r.names[5] = odd;
        const RunPlan plan = planRun(r);
        ASSERT_TRUE(plan.refusal) << qPrintable(odd);
        EXPECT_EQ(plan.refusal->icon, Icon::Stop);
        EXPECT_TRUE(plan.renames.empty());
    }
}

TEST(PlanRun, NumbersComeFromThePositionInTheWholeList) {
    const RunPlan plan = planRun(request(RunKind::Selected, "0", "", "", only(4)));
    ASSERT_FALSE(plan.refusal);
    ASSERT_EQ(plan.renames.size(), 1u);
    EXPECT_EQ(plan.renames[0].oldName, QStringLiteral("e.jpg"));
    EXPECT_EQ(plan.renames[0].newName, QStringLiteral("05.jpg"));
}

TEST(PlanRun, AllRunsOverEveryEntryInListOrderAndLeavesUnchangedNamesAlone) {
    RunRequest r = request(RunKind::All, "0", "n", "");
    r.names[2] = QStringLiteral("n03.jpg"); // already what it would become
    const RunPlan plan = planRun(r);
    ASSERT_FALSE(plan.refusal);
    ASSERT_EQ(plan.renames.size(), 11u);
    EXPECT_EQ(plan.renames[0].newName, QStringLiteral("n01.jpg"));
    EXPECT_EQ(plan.renames[1].newName, QStringLiteral("n02.jpg"));
    EXPECT_EQ(plan.renames[2].oldName, QStringLiteral("d.jpg"));
    EXPECT_EQ(plan.renames[10].newName, QStringLiteral("n12.jpg"));
}

TEST(PlanRun, HandlesListsBeyond256Entries) {
    RunRequest r;
    r.kind = RunKind::All;
    r.functionCode = QStringLiteral("0");
    r.prefix = QStringLiteral("p");
    for (int i = 0; i < 1500; ++i)
        r.names.push_back(QStringLiteral("f%1.jpg").arg(i, 4, 10, QLatin1Char('0')));
    const RunPlan plan = planRun(r);
    ASSERT_FALSE(plan.refusal);
    ASSERT_EQ(plan.renames.size(), 1500u);
    EXPECT_EQ(plan.renames[299].newName, QStringLiteral("p0300.jpg"));
    EXPECT_EQ(plan.renames[1499].newName, QStringLiteral("p1500.jpg"));
}

TEST(FailureNotice, ListsEachFileAndWhy) {
    const Notice one = failureNotice({{"a.jpg", "x.jpg", RenameResult::AlreadyExists}});
    EXPECT_EQ(one.text, QStringLiteral("Ce fichier n'a pas été renommé :\n"
                                       "« a.jpg » → « x.jpg » : un fichier de ce nom existe déjà"));
    EXPECT_EQ(one.title, QStringLiteral("Erreur !"));
    EXPECT_EQ(one.icon, Icon::Stop);

    std::vector<RenameFailure> many;
    for (int i = 0; i < 40; ++i)
        many.push_back({QStringLiteral("f%1").arg(i), QStringLiteral("g%1").arg(i),
                        RenameResult::AccessDenied});
    const Notice text = failureNotice(many);
    EXPECT_TRUE(text.text.startsWith(QStringLiteral("Ces fichiers n'ont pas été renommés :")));
    EXPECT_TRUE(text.text.contains(QStringLiteral("« f0 » → « g0 » : accès refusé")));
    EXPECT_FALSE(text.text.contains(QStringLiteral("« f39 »")));
    EXPECT_TRUE(text.text.endsWith(QStringLiteral("… et 25 autres.")));
}

} // namespace
