// Printer and job status texts, the helpers for absent strings, and the job blocks.
#include "spoolet/rules/status_flags.h"
#include "spoolet/rules/status_texts.h"

#include <gtest/gtest.h>

namespace vorlane::spoolet {
namespace {

const QString CRLF = QStringLiteral("\r\n");

struct PrinterCase {
    std::uint32_t flags;
    QString expected;
};

TEST(PrinterStatusText, FlagsInTableOrder) {
    const std::vector<PrinterCase> cases{
        {0, QStringLiteral("Etat de l'imprimante = prêt") + CRLF},
        {0x81, QStringLiteral("Printer Status = hors Ligne  Pause  ") + CRLF},
        {0x810, QStringLiteral("Printer Status = Output Bin Full  Paper Out  ") + CRLF},
        {0x8000, QStringLiteral("Printer Status = Initialisation   ") + CRLF},
        {0x20000, QStringLiteral("Printer Status = Toner Low  ") + CRLF},
        {0x200, QStringLiteral("Printer Status = Occupée   ") + CRLF},
        {0x400002, QStringLiteral("Printer Status = Porte de L'imprimante Ouverte  Erreur "
                                  "imprimante  ") +
                       CRLF},
        {0x800000, QStringLiteral("Printer Status = Unknown Status of 8388608") + CRLF},
        // Only known flags count once one is set; the unknown bit is dropped.
        {0x800001, QStringLiteral("Printer Status = Pause  ") + CRLF},
        {0x80000000u, QStringLiteral("Printer Status = Unknown Status of -2147483648") + CRLF},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PrinterStatusText(c.flags), c.expected) << std::hex << c.flags;
}

TEST(PrinterStatusText, EveryTableFlagHasItsText) {
    // All 23 flags together: the texts follow the table order exactly.
    const QString all = PrinterStatusText(0x7FFFFF);
    EXPECT_EQ(all,
              QStringLiteral("Printer Status = Occupée   Porte de L'imprimante Ouverte  Erreur "
                             "imprimante  Initialisation   I/O Active  Alimentation Manuelle   "
                             "Pas de Toner  Not Available  hors Ligne  Out of Memory  Output Bin "
                             "Full  Page Punt  Bourrage  Paper Out  Page Problem  Pause  Pending "
                             "Deletion  Printing  Processing  Toner Low  User Intervention  "
                             "Waiting  Warming Up  ") +
                  CRLF);
}

TEST(JobStatusText, TextOrFlags) {
    struct Case {
        std::uint32_t status;
        const char16_t* text; // the spooler's status string, or none
        QString expected;
    };
    const QString withNul = QStringLiteral("abc") + QChar(u'\0') + QStringLiteral("def");
    const QString longText(600, u'x');
    const std::vector<Case> cases{
        {0, nullptr, QStringLiteral("Prêt!  ") + CRLF},
        {0x18, nullptr, QStringLiteral("Spooler  Impression  ")},
        {0x4, nullptr, QStringLiteral(" Etat inconnu 4")},
        {0x463, nullptr,
         QStringLiteral("hors ligne Pause  Erreur  Paper Out  besion de l'intervention de "
                        "l'utilisateur  ")},
        {0x18, u"Waiting for printer", QStringLiteral("Waiting for printer")},
        {0, u"", QString()},
    };
    for (const auto& c : cases) {
        JobRecord job{1, 0, c.status, std::nullopt};
        if (c.text)
            job.statusText = QString::fromUtf16(c.text);
        EXPECT_EQ(JobStatusText(job), c.expected) << c.status;
    }
    JobRecord job{1, 0, 0, withNul};
    EXPECT_EQ(JobStatusText(job), QStringLiteral("abc"));
    job.statusText = longText;
    EXPECT_EQ(JobStatusText(job), QString(511, u'x'));
}

TEST(StringHelpers, AbsentNulAndLength) {
    EXPECT_EQ(StringFromPointer(std::nullopt), QStringLiteral(" "));
    EXPECT_EQ(StringFromPointer(QString()), QString());
    EXPECT_EQ(StringFromPointer(QString(300, u'a')), QString(256, u'a'));
    EXPECT_EQ(StringFromPointer(QStringLiteral("ab") + QChar(u'\0') + QStringLiteral("cd")),
              QStringLiteral("ab"));

    QString text = QStringLiteral("name") + QChar(u'\0') + QStringLiteral("rest");
    EXPECT_EQ(TrimNull(text), QStringLiteral("name"));
    EXPECT_EQ(text, QStringLiteral("name")) << "the argument is cut too";
    QString plain = QStringLiteral("plain");
    EXPECT_EQ(TrimNull(plain), QStringLiteral("plain"));
}

TEST(Blocks, PrinterAndJobs) {
    EXPECT_EQ(printerBlock(
                  {0, QStringLiteral("Alpha"), std::nullopt, QStringLiteral("file:///dev/null")}),
              QStringLiteral("Etat de l'imprimante = prêt") + CRLF +
                  QStringLiteral("Nom de l imprimante = Alpha") + CRLF +
                  QStringLiteral("Nom du driver d imprimante =  ") + CRLF +
                  QStringLiteral("ip ou nom de l imrimante = file:///dev/null") + CRLF);

    EXPECT_EQ(jobBlocks({}), QStringLiteral("Pas de travail(s) impression!"));
    EXPECT_EQ(jobBlocks({{7, 2, 0, std::nullopt}, {-3, 0, 0x8, std::nullopt}}),
              QStringLiteral("Job ID = 7") + CRLF + QStringLiteral("Total Pages = 2") + CRLF +
                  QStringLiteral("Prêt!  ") + CRLF + CRLF + QStringLiteral("Job ID = -3") + CRLF +
                  QStringLiteral("Total Pages = 0") + CRLF + QStringLiteral("Spooler  ") + CRLF);
}

TEST(Blocks, ManyJobsAreAllListed) {
    std::vector<JobRecord> jobs;
    for (int i = 1; i <= 400; ++i)
        jobs.push_back({i, 1, 0, std::nullopt});
    const QString text = jobBlocks(jobs);
    EXPECT_EQ(text.count(QStringLiteral("Job ID = ")), 400);
    EXPECT_TRUE(text.contains(QStringLiteral("Job ID = 400") + CRLF));
}

} // namespace
} // namespace vorlane::spoolet
