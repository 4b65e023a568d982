// One check against a scripted spooler: the three texts on success and on each failure.
#include "spoolet/fakes/fake_spooler.h"
#include "spoolet/rules/check_printer.h"
#include "spoolet/rules/status_texts.h"

#include <gtest/gtest.h>

namespace vorlane::spoolet {
namespace {

const QString CRLF = QStringLiteral("\r\n");

struct Texts {
    QString result, printer, jobs;
};

Texts check(fakes::FakeSpooler& spooler) {
    Texts t;
    t.result = CheckPrinter(spooler, t.printer, t.jobs);
    return t;
}

const PrinterRecord idle{0, QStringLiteral("Alpha"), QStringLiteral("Local Raw Printer"),
                         QStringLiteral("file:///dev/null")};

TEST(CheckPrinter, IdlePrinterWithoutJobs) {
    fakes::FakeSpooler spooler;
    spooler.printerAnswer = idle;
    const Texts t = check(spooler);
    EXPECT_EQ(t.result, QStringLiteral("Etat de l'imprimante"));
    EXPECT_EQ(t.printer, QStringLiteral("Etat de l'imprimante = prêt") + CRLF +
                             QStringLiteral("Nom de l imprimante = Alpha") + CRLF +
                             QStringLiteral("Nom du driver d imprimante = Local Raw Printer") +
                             CRLF + QStringLiteral("ip ou nom de l imrimante = file:///dev/null") +
                             CRLF);
    EXPECT_EQ(t.jobs, QStringLiteral("Pas de travail(s) impression!"));
    EXPECT_EQ(spooler.asked, std::vector<QString>{QStringLiteral("Alpha")});
}

TEST(CheckPrinter, JobsInSpoolerOrder) {
    fakes::FakeSpooler spooler;
    PrinterRecord beta;
    beta.status = 0x1;
    beta.name = QStringLiteral("Beta");
    spooler.printerAnswer.emplace<PrinterRecord>(beta);
    spooler.jobsAnswer = std::vector<JobRecord>{{12, 0, 0x20, std::nullopt},
                                                {11, 3, 0, QStringLiteral("Sending data")}};
    const Texts t = check(spooler);
    EXPECT_EQ(t.result, QStringLiteral("Etat de l'imprimante"));
    EXPECT_TRUE(t.printer.startsWith(QStringLiteral("Printer Status = Pause  ") + CRLF));
    EXPECT_EQ(t.jobs, QStringLiteral("Job ID = 12") + CRLF + QStringLiteral("Total Pages = 0") +
                          CRLF + QStringLiteral("hors ligne ") + CRLF +
                          QStringLiteral("Job ID = 11") + CRLF + QStringLiteral("Total Pages = 3") +
                          CRLF + QStringLiteral("Sending data") + CRLF);
}

TEST(CheckPrinter, FailuresLeaveTheirTexts) {
    struct Case {
        const char* what;
        DefaultPrinter current;
        PrinterAnswer printer;
        JobsAnswer jobs;
        QString result;
        bool printerBlock;
    };
    const DefaultPrinter alpha{QStringLiteral("Alpha"), std::nullopt};
    const std::vector<Case> cases{
        {"no default", {}, idle, std::vector<JobRecord>{}, noDefaultPrinter, false},
        {"scheduler gone",
         {QStringLiteral("Alpha"), 1283},
         idle,
         std::vector<JobRecord>{},
         QStringLiteral("Cannot open printer Alpha, Error: 1283"),
         false},
        {"scheduler gone, name unknown",
         {std::nullopt, 1283},
         idle,
         std::vector<JobRecord>{},
         QStringLiteral("Cannot open printer , Error: 1283"),
         false},
        {"open fails", alpha, SpoolerFailure{SpoolerStep::Open, 1030}, std::vector<JobRecord>{},
         QStringLiteral("Cannot open printer Alpha, Error: 1030"), false},
        {"first query", alpha, SpoolerFailure{SpoolerStep::FirstQuery, 5}, std::vector<JobRecord>{},
         QStringLiteral(" > GetPrinter Failed on initial call! <"), false},
        {"second query", alpha, SpoolerFailure{SpoolerStep::Query, 1280}, std::vector<JobRecord>{},
         QStringLiteral("Couldn't get Printer Status!  Error = 1280"), false},
        {"jobs", alpha, idle, SpoolerFailure{SpoolerStep::Query, 1283},
         QStringLiteral(" > EnumJobs Failed on second call! <  Error = 1283"), true},
    };
    for (const auto& c : cases) {
        fakes::FakeSpooler spooler;
        spooler.current = c.current;
        spooler.printerAnswer = c.printer;
        spooler.jobsAnswer = c.jobs;
        const Texts t = check(spooler);
        EXPECT_EQ(t.result, c.result) << c.what;
        EXPECT_EQ(t.printer.isEmpty(), !c.printerBlock) << c.what;
        EXPECT_EQ(t.jobs, QString()) << c.what;
    }
}

} // namespace
} // namespace vorlane::spoolet
