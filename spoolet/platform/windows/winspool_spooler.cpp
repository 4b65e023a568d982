// OpenPrinterW, GetPrinterW level 2, EnumJobsW level 2 and ClosePrinter by the two-call size
// contract, each buffer bounded; the records' fields become the seam's plain values.
#include "spoolet/platform/windows/winspool_spooler.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace vorlane::spoolet {
namespace {

// A record that grows between the sizing query and the read (a job comes in)
// is sized again, a few times.
constexpr int maxReads = 4;

// A string field of a record: the spooler points it into the same buffer.
// One that points elsewhere, or runs past the buffer's end, is not read
// beyond the buffer.
std::optional<QString> textIn(const std::vector<BYTE>& buffer, const wchar_t* text) {
    if (!text)
        return std::nullopt;
    const auto* begin = reinterpret_cast<const BYTE*>(buffer.data());
    const auto* end = begin + buffer.size();
    const auto* at = reinterpret_cast<const BYTE*>(text);
    if (at < begin || at >= end || (at - begin) % sizeof(wchar_t) != 0)
        return std::nullopt;
    const std::size_t room = static_cast<std::size_t>(end - at) / sizeof(wchar_t);
    return QString::fromWCharArray(text, static_cast<qsizetype>(wcsnlen(text, room)));
}

// Opens the printer for reading (PRINTER_ACCESS_USE) and closes it on every path.
class OpenPrinter {
public:
    OpenPrinter(WinspoolApi& api, const QString& name) : api_(api) {
        std::wstring wide = name.toStdWString();
        PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ACCESS_USE};
        SetLastError(ERROR_SUCCESS);
        if (!api_.OpenPrinterW(wide.data(), &handle_, &defaults)) {
            error_ = static_cast<int>(GetLastError());
            handle_ = nullptr;
        }
    }
    ~OpenPrinter() {
        if (handle_)
            api_.ClosePrinter(handle_);
    }
    OpenPrinter(const OpenPrinter&) = delete;
    OpenPrinter& operator=(const OpenPrinter&) = delete;

    HANDLE handle() const { return handle_; }
    int error() const { return error_; }
    HANDLE release() { return std::exchange(handle_, nullptr); }

private:
    WinspoolApi& api_;
    HANDLE handle_ = nullptr;
    int error_ = 0;
};

// Reads a record by the two-call contract: `query(buffer, size, needed)` is
// asked first with no room, and must fail with ERROR_INSUFFICIENT_BUFFER and
// the size it needs, unless it succeeds with nothing to say (`emptyOk`);
// then with a buffer of that size, at most `bound` bytes.
struct Read {
    std::optional<SpoolerFailure> failure;
    std::vector<BYTE> buffer; // empty: nothing to read
};

template <typename Query>
Read readRecord(std::size_t bound, std::size_t recordSize, bool emptyOk, Query query) {
    BYTE none = 0; // a size of 0 with a buffer of one byte, as the contract asks
    DWORD needed = 0;
    // A call that fails without saying why (a stub) reads as error 0, not as
    // whatever an earlier call left behind.
    SetLastError(ERROR_SUCCESS);
    if (query(&none, 0, &needed)) {
        if (emptyOk && needed == 0)
            return {};
        if (!emptyOk)
            return {SpoolerFailure{SpoolerStep::FirstQuery, 0}, {}};
    } else if (const DWORD error = GetLastError(); error != ERROR_INSUFFICIENT_BUFFER) {
        return {SpoolerFailure{SpoolerStep::FirstQuery, static_cast<int>(error)}, {}};
    }
    for (int read = 0; read < maxReads; ++read) {
        if (needed > bound)
            return {SpoolerFailure{SpoolerStep::Query, ERROR_INSUFFICIENT_BUFFER}, {}};
        if (needed < recordSize)
            return {SpoolerFailure{SpoolerStep::Query, ERROR_INVALID_DATA}, {}};
        std::vector<BYTE> buffer(needed);
        const DWORD size = needed;
        SetLastError(ERROR_SUCCESS);
        if (query(buffer.data(), size, &needed))
            return {std::nullopt, std::move(buffer)};
        const DWORD error = GetLastError();
        if (error != ERROR_INSUFFICIENT_BUFFER || needed <= size)
            return {SpoolerFailure{SpoolerStep::Query, static_cast<int>(error)}, {}};
    }
    return {SpoolerFailure{SpoolerStep::Query, ERROR_INSUFFICIENT_BUFFER}, {}};
}

} // namespace

// Everything the thread touches: the interface, and the printer held open for the watch.
struct WinspoolSpooler::Calls {
    explicit Calls(WinspoolApi& api) : api(api) {}
    WinspoolApi& api;
    HANDLE watchedPrinter = nullptr;
    HANDLE change = INVALID_HANDLE_VALUE;

    DefaultPrinter readDefault() {
        DWORD chars = 0;
        SetLastError(ERROR_SUCCESS);
        if (!api.GetDefaultPrinterW(nullptr, &chars)) {
            const DWORD error = GetLastError();
            if (error == ERROR_FILE_NOT_FOUND)
                return {};
            if (error != ERROR_INSUFFICIENT_BUFFER)
                return {std::nullopt, static_cast<int>(error)};
        }
        for (int read = 0; read < maxReads; ++read) {
            if (chars == 0 || chars > maxDefaultNameChars)
                return {std::nullopt, ERROR_INSUFFICIENT_BUFFER};
            std::wstring name(chars, L'\0');
            DWORD size = chars;
            SetLastError(ERROR_SUCCESS);
            if (api.GetDefaultPrinterW(name.data(), &size)) {
                name.resize(wcsnlen(name.c_str(), chars));
                return {QString::fromStdWString(name), std::nullopt};
            }
            const DWORD error = GetLastError();
            if (error == ERROR_FILE_NOT_FOUND)
                return {};
            if (error != ERROR_INSUFFICIENT_BUFFER || size <= chars)
                return {std::nullopt, static_cast<int>(error)};
            chars = size;
        }
        return {std::nullopt, ERROR_INSUFFICIENT_BUFFER};
    }

    PrinterAnswer readPrinter(const QString& name) {
        const OpenPrinter printer(api, name);
        if (!printer.handle())
            return SpoolerFailure{SpoolerStep::Open, printer.error()};
        const Read read =
            readRecord(maxPrinterBytes, sizeof(PRINTER_INFO_2W), false,
                       [&](BYTE* buffer, DWORD size, DWORD* needed) {
                           return api.GetPrinterW(printer.handle(), 2, buffer, size, needed);
                       });
        if (read.failure)
            return *read.failure;
        PRINTER_INFO_2W info;
        std::memcpy(&info, read.buffer.data(), sizeof info);
        PrinterRecord record;
        record.status = info.Status;
        record.name = textIn(read.buffer, info.pPrinterName);
        record.driver = textIn(read.buffer, info.pDriverName);
        record.port = textIn(read.buffer, info.pPortName);
        return record;
    }

    JobsAnswer readJobs(const QString& name) {
        const OpenPrinter printer(api, name);
        if (!printer.handle())
            return SpoolerFailure{SpoolerStep::Open, printer.error()};
        DWORD returned = 0;
        // The first jobs only, when there are more than the bound.
        const Read read = readRecord(
            maxJobsBytes, sizeof(JOB_INFO_2W), true, [&](BYTE* buffer, DWORD size, DWORD* needed) {
                returned = 0;
                return api.EnumJobsW(printer.handle(), 0, maxJobs, 2, size ? buffer : nullptr, size,
                                     needed, &returned);
            });
        if (read.failure)
            return *read.failure;
        // No more records than the buffer holds, whatever the count says.
        const std::size_t count =
            std::min<std::size_t>({returned, read.buffer.size() / sizeof(JOB_INFO_2W), maxJobs});
        std::vector<JobRecord> jobs;
        jobs.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            JOB_INFO_2W info;
            std::memcpy(&info, read.buffer.data() + i * sizeof info, sizeof info);
            JobRecord job;
            job.jobId = static_cast<std::int32_t>(info.JobId);
            job.totalPages = static_cast<std::int32_t>(info.TotalPages);
            job.status = info.Status;
            job.statusText = textIn(read.buffer, info.pStatus);
            jobs.push_back(job);
        }
        return jobs;
    }

    bool startWatch(const QString& name) {
        stopWatch();
        OpenPrinter printer(api, name);
        if (!printer.handle())
            return false;
        const HANDLE found = api.FindFirstPrinterChangeNotification(
            printer.handle(), PRINTER_CHANGE_PRINTER | PRINTER_CHANGE_JOB, 0, nullptr);
        if (found == INVALID_HANDLE_VALUE || !found)
            return false;
        change = found;
        watchedPrinter = printer.release();
        return true;
    }

    PrinterEvents events() {
        if (change == INVALID_HANDLE_VALUE)
            return PrinterEvents::Lost;
        const DWORD state = WaitForSingleObject(change, 0);
        if (state == WAIT_TIMEOUT)
            return PrinterEvents::None;
        DWORD cause = 0;
        // The next call resets the notification, so that it signals only later changes.
        if (state != WAIT_OBJECT_0 ||
            !api.FindNextPrinterChangeNotification(change, &cause, nullptr, nullptr) ||
            (cause & PRINTER_CHANGE_FAILED_CONNECTION_PRINTER)) {
            stopWatch();
            return PrinterEvents::Lost;
        }
        return PrinterEvents::Arrived;
    }

    void stopWatch() {
        if (change != INVALID_HANDLE_VALUE)
            api.FindClosePrinterChangeNotification(change);
        change = INVALID_HANDLE_VALUE;
        if (watchedPrinter)
            api.ClosePrinter(watchedPrinter);
        watchedPrinter = nullptr;
    }
};

namespace {

// Asks on the thread; nothing when the deadline struck first.
template <typename Answer, typename Question>
std::optional<Answer> ask(DeadlineThread& thread,
                          const std::shared_ptr<WinspoolSpooler::Calls>& calls, Question question) {
    auto answer = std::make_shared<std::optional<Answer>>();
    if (!thread.run([calls, answer, question] { *answer = question(*calls); }))
        return std::nullopt;
    return *answer;
}

} // namespace

WinspoolSpooler::WinspoolSpooler(WinspoolApi& api, std::chrono::milliseconds deadline)
    : calls_(std::make_shared<Calls>(api)), thread_(deadline) {}

WinspoolSpooler::~WinspoolSpooler() {
    unwatch();
}

DefaultPrinter WinspoolSpooler::defaultPrinter() {
    std::optional<DefaultPrinter> current =
        ask<DefaultPrinter>(thread_, calls_, [](Calls& calls) { return calls.readDefault(); });
    if (!current)
        return {lastDefault_, ERROR_TIMEOUT};
    if (current->name)
        lastDefault_ = current->name;
    else if (current->error)
        current->name = lastDefault_;
    return *current;
}

PrinterAnswer WinspoolSpooler::printer(const QString& name) {
    return ask<PrinterAnswer>(thread_, calls_,
                              [name](Calls& calls) { return calls.readPrinter(name); })
        .value_or(SpoolerFailure{SpoolerStep::Open, ERROR_TIMEOUT});
}

JobsAnswer WinspoolSpooler::jobs(const QString& name) {
    return ask<JobsAnswer>(thread_, calls_, [name](Calls& calls) { return calls.readJobs(name); })
        .value_or(SpoolerFailure{SpoolerStep::Query, ERROR_TIMEOUT});
}

bool WinspoolSpooler::watch(const QString& name) {
    return ask<bool>(thread_, calls_, [name](Calls& calls) { return calls.startWatch(name); })
        .value_or(false);
}

PrinterEvents WinspoolSpooler::newEvents() {
    return ask<PrinterEvents>(thread_, calls_, [](Calls& calls) { return calls.events(); })
        .value_or(PrinterEvents::Lost);
}

void WinspoolSpooler::unwatch() {
    ask<bool>(thread_, calls_, [](Calls& calls) {
        calls.stopWatch();
        return true;
    });
}

} // namespace vorlane::spoolet
