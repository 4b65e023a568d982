// Printer tick and printer watch, on a private cupsd whose disabled default
// queue holds many jobs: one CheckPrinter against lpstat listing the same
// queue, and the scheduler's CPU time while spoolet's monitor watches it
// against the same time of lpstat every 500 ms.
#include "bench/measure.h"
#include "bench/rows.h"
#include "spoolet/platform/cups_spooler.h"
#include "spoolet/rules/check_printer.h"
#include "spoolet/rules/printer_watch.h"
#include "testing/cups_scheduler.h"
#include "testing/scoped_environment.h"

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <unistd.h>

namespace vorlane::bench {
namespace {

// Queues `count` small jobs on the queue, a few lp at a time.
void queueJobs(const testing::CupsScheduler& cups, const std::string& queue, int count,
               const std::string& dataPath) {
    std::vector<std::string> env = cups.clientEnvironment();
    constexpr int atOnce = 16;
    for (int done = 0; done < count;) {
        std::vector<std::unique_ptr<testing::ChildProcess>> batch;
        for (int i = 0; i < atOnce && done + int(batch.size()) < count; ++i) {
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

// The CPU time a process has used so far, from /proc/<pid>/stat.
double cpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command name may hold blanks: the fields are counted after its ")".
    const auto close = text.rfind(')');
    if (close == std::string::npos)
        throw std::runtime_error("cannot read the scheduler's CPU time");
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14)
            utime = std::stoll(field);
        if (i == 15)
            stime = std::stoll(field);
    }
    return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

// The scheduler's CPU time while `tick` runs every 500 ms for `window`.
template <class Tick>
double schedulerCpuWhile(pid_t scheduler, std::chrono::milliseconds window, Tick tick) {
    using Clock = std::chrono::steady_clock;
    constexpr std::chrono::milliseconds period{500};
    const double before = cpuSeconds(scheduler);
    const auto start = Clock::now();
    for (auto due = start; due < start + window; due += period) {
        std::this_thread::sleep_until(due);
        tick();
    }
    std::this_thread::sleep_until(start + window);
    return cpuSeconds(scheduler) - before;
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

    // The monitor as the window runs it, from its first read on, against the
    // same ticks of lpstat; the scheduler's CPU time is what both cost it.
    Row watchRow("printer watch", "ms CPU", 0.1);
    const auto window = options.quick ? std::chrono::milliseconds(1000) : std::chrono::seconds(10);
    vorlane::spoolet::CupsSpooler watched;
    vorlane::spoolet::PrinterWatch watch(watched);
    const auto first = watch.refresh();
    bool quiet = first && first->JobStr.count(QStringLiteral("Job ID")) == jobs;
    const double oursCpu = schedulerCpuWhile(cups.pid(), window, [&] {
        // Nothing changes in the queue: no refresh may read it again.
        quiet = !watch.refresh() && quiet;
    });
    watch.stop();
    bool peerOk = true;
    const double peerCpu =
        schedulerCpuWhile(cups.pid(), window, [&] { peerOk = peer().exitCode == 0 && peerOk; });
    watchRow.ours = oursCpu * 1000;
    watchRow.peer = peerCpu * 1000;
    watchRow.measured = quiet && peerOk;
    watchRow.note = std::to_string(window.count() / 1000.0).substr(0, 4) + " s, " +
                    std::to_string(jobs) + " held jobs, after the monitor's first read";
    if (!quiet)
        watchRow.note = "the monitor read an unchanged queue again";
    else if (!peerOk)
        watchRow.note = "lpstat failed";
    return {row, watchRow};
}

} // namespace vorlane::bench
