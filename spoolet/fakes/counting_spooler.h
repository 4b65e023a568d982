// A spooler for tests that passes every question on to a real one and counts
// them, from whichever thread they come.
#pragma once

#include "spoolet/rules/spooler.h"

#include <atomic>

namespace vorlane::spoolet::fakes {

class CountingSpooler final : public Spooler {
public:
    explicit CountingSpooler(Spooler& real) : real_(real) {}

    DefaultPrinter defaultPrinter() override {
        ++defaultCalls;
        return real_.defaultPrinter();
    }
    PrinterAnswer printer(const QString& name) override {
        ++printerReads;
        return real_.printer(name);
    }
    JobsAnswer jobs(const QString& name) override {
        ++jobReads;
        return real_.jobs(name);
    }
    bool watch(const QString& name) override {
        ++watches;
        return real_.watch(name);
    }
    PrinterEvents newEvents() override {
        ++eventQuestions;
        return real_.newEvents();
    }
    void unwatch() override {
        ++unwatches;
        real_.unwatch();
    }

    std::atomic<int> defaultCalls = 0;
    std::atomic<int> printerReads = 0;
    std::atomic<int> jobReads = 0;
    std::atomic<int> watches = 0;
    std::atomic<int> eventQuestions = 0;
    std::atomic<int> unwatches = 0;

private:
    Spooler& real_;
};

} // namespace vorlane::spoolet::fakes
