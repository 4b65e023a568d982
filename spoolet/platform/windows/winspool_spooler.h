// The spooler on Windows: winspool's printer and job records of one printer, and its change
// notifications, every call on a thread of its own under a deadline.
#pragma once

#include "spoolet/platform/windows/deadline_thread.h"
#include "spoolet/platform/windows/winspool_api.h"
#include "spoolet/rules/spooler.h"

#include <chrono>
#include <cstddef>
#include <memory>

namespace vorlane::spoolet {

// How long one question to the spooler may take in all (open, the two
// queries and the close), as on the CUPS scheduler.
inline constexpr std::chrono::milliseconds spoolerCallDeadline{2000};
// The largest buffers the spooler gets for a printer record and for a job
// list, and the most jobs asked for, whatever size it says it needs: a
// printer record with its device mode takes a few kilobytes, a job some
// hundred bytes and its device mode.
inline constexpr std::size_t maxPrinterBytes = 1024 * 1024;
inline constexpr std::size_t maxJobsBytes = 16 * 1024 * 1024;
inline constexpr unsigned maxJobs = 10000;
inline constexpr unsigned maxDefaultNameChars = 32768;

class WinspoolSpooler final : public Spooler {
public:
    // The program passes systemWinspool(), the tests a double.
    explicit WinspoolSpooler(WinspoolApi& api,
                             std::chrono::milliseconds deadline = spoolerCallDeadline);
    ~WinspoolSpooler() override;

    DefaultPrinter defaultPrinter() override;
    PrinterAnswer printer(const QString& name) override;
    JobsAnswer jobs(const QString& name) override;
    // Keeps the printer open with a change notification on its state and its
    // jobs; false where the spooler has none (the caller then reads each time).
    bool watch(const QString& name) override;
    PrinterEvents newEvents() override;
    void unwatch() override;

    // What the thread holds; it may outlive the spooler while a call hangs.
    struct Calls;

private:
    std::shared_ptr<Calls> calls_;
    DeadlineThread thread_;
    // For the message when the spooler cannot be asked which one is the default.
    std::optional<QString> lastDefault_;
};

} // namespace vorlane::spoolet
