// A spooler for tests: scripted answers, recorded questions.
#pragma once

#include "spoolet/spooler.h"

#include <vector>

namespace vorlane::spoolet::fakes {

class FakeSpooler final : public Spooler {
public:
    DefaultPrinter defaultPrinter() override {
        ++defaultCalls;
        return current;
    }
    PrinterAnswer printer(const QString& name) override {
        asked.push_back(name);
        return printerAnswer;
    }
    JobsAnswer jobs(const QString& name) override {
        jobsAsked.push_back(name);
        return jobsAnswer;
    }

    DefaultPrinter current{QStringLiteral("Alpha"), std::nullopt};
    PrinterAnswer printerAnswer = PrinterRecord{};
    JobsAnswer jobsAnswer = std::vector<JobRecord>{};
    int defaultCalls = 0;
    std::vector<QString> asked;
    std::vector<QString> jobsAsked;
};

} // namespace vorlane::spoolet::fakes
