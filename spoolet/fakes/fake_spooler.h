// A spooler for tests: scripted answers, recorded questions.
#pragma once

#include "spoolet/rules/spooler.h"

#include <deque>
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
    bool watch(const QString& name) override {
        watched.push_back(name);
        return acceptsWatch;
    }
    // The scripted events one question after the other, then none.
    PrinterEvents newEvents() override {
        ++eventQuestions;
        if (events.empty())
            return PrinterEvents::None;
        const PrinterEvents next = events.front();
        events.pop_front();
        return next;
    }
    void unwatch() override { ++unwatches; }

    DefaultPrinter current{QStringLiteral("Alpha"), std::nullopt};
    PrinterAnswer printerAnswer = PrinterRecord{};
    JobsAnswer jobsAnswer = std::vector<JobRecord>{};
    bool acceptsWatch = true;
    std::deque<PrinterEvents> events;

    int defaultCalls = 0;
    std::vector<QString> asked;
    std::vector<QString> jobsAsked;
    std::vector<QString> watched;
    int eventQuestions = 0;
    int unwatches = 0;
};

} // namespace vorlane::spoolet::fakes
