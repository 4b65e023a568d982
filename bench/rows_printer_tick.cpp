// Printer tick: one CheckPrinter against a private cupsd whose disabled
// default queue holds many jobs, against lpstat listing the same queue.
#include "bench/measure.h"
#include "bench/rows.h"
#include "spoolet/check_printer.h"
#include "spoolet/cups_spooler.h"
#include "testing/cups_scheduler.h"

#include <fstream>
#include <memory>
#include <stdexcept>

namespace vorlane::bench {
namespace {

// Queues `count` small jobs on the queue, a few lp at a time.
void queueJobs(const testing::CupsScheduler& cups, const std::string& queue, int count,
               const std::string& dataPath) {
    std::vector<std::string> env = cups.clientEnvironment();
    constexpr int kAtOnce = 16;
    for (int done = 0; done < count;) {
        std::vector<std::unique_ptr<testing::ChildProcess>> batch;
        for (int i = 0; i < kAtOnce && done + int(batch.size()) < count; ++i) {
            testing::ProcessOptions lp({"lp", "-d", queue, "-t", "bench", dataPath}, env);
            lp.unsetEnv = cups.unsetEnvironment();
            batch.push_back(std::make_unique<testing::ChildProcess>(lp));
        }
        for (auto& child : batch) {
            const auto status = child->waitFor(std::chrono::seconds(30));
            if (!status || testing::ChildProcess::exitCode(*status) != 0)
                throw std::runtime_error("lp could not queue a job");
        }
        done += int(batch.size());
    }
}

} // namespace

std::vector<Row> printerTickRows(const Options& options) {
    Row row("printer tick", "ms", 0.5);
    if (!testing::CupsScheduler::installed()) {
        row.measured = false;
        row.note = "cupsd or the CUPS client commands are missing";
        return {row};
    }
    const int jobs = options.quick ? 20 : 1000;
    testing::CupsScheduler cups; // configured to hold any number of jobs
    const std::string queue = "Bench";
    cups.addQueue(queue);
    cups.disable(queue);
    if (cups.run({"lpoptions", "-d", queue}).exitCode != 0)
        throw std::runtime_error("lpoptions could not set the default printer");
    const std::string data = options.work + "/job.txt";
    std::ofstream(data) << "one page of text\n";
    queueJobs(cups, queue, jobs, data);
    if (cups.jobIds(queue).size() != size_t(jobs))
        throw std::runtime_error("the queue does not hold every job");

    // libcups in this process reads the same settings as the peer's lpstat.
    testing::ScopedEnvironment scope(cups.clientEnvironment(), cups.unsetEnvironment());
    vorlane::spoolet::CupsSpooler spooler;
    bool complete = true;
    auto ours = [&] {
        QString printer, jobText, result;
        const Sample s =
            timeCall([&] { result = vorlane::spoolet::CheckPrinter(spooler, printer, jobText); });
        complete = complete && result == QStringLiteral("Etat de l'imprimante") &&
                   jobText.count(QStringLiteral("Job ID")) == jobs;
        return s;
    };
    const std::string listing = options.work + "/lpstat.out";
    auto peer = [&] { return runProcess({"lpstat", "-p", queue, "-o", queue, "-l"}, {}, listing); };
    ours();
    peer();
    row.ours = medianOf(options.repeats, ours).seconds * 1000;
    const Sample lpstat = medianOf(options.repeats, peer);
    row.peer = lpstat.seconds * 1000;
    row.measured = complete && lpstat.exitCode == 0;
    row.note = std::to_string(jobs) + " held jobs";
    if (!complete)
        row.note = "CheckPrinter did not list every job";
    else if (lpstat.exitCode != 0)
        row.note = "lpstat failed";
    return {row};
}

} // namespace vorlane::bench
