// The test winspool: records laid out as the spooler lays them out, and its faults on request.
#include "spoolet/fakes/fake_winspool.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

namespace vorlane::spoolet::fakes {
namespace {

// Lays records out at the start of a buffer and their strings after them, in
// the same buffer, as winspool does: the size first, then the bytes.
class Layout {
public:
    explicit Layout(std::size_t recordBytes) : size_(recordBytes) {}

    // Counts a string's room; null stays null.
    void count(const std::optional<std::wstring>& text) {
        if (text)
            size_ += (text->size() + 1) * sizeof(wchar_t);
    }
    std::size_t size() const { return size_; }

    // Writing: strings go after the records, one after the other.
    void start(LPBYTE buffer, std::size_t recordBytes) {
        buffer_ = buffer;
        next_ = recordBytes;
    }
    LPWSTR put(const std::optional<std::wstring>& text) {
        if (!text)
            return nullptr;
        auto* at = reinterpret_cast<LPWSTR>(buffer_ + next_);
        std::memcpy(at, text->c_str(), (text->size() + 1) * sizeof(wchar_t));
        next_ += (text->size() + 1) * sizeof(wchar_t);
        return at;
    }

private:
    std::size_t size_;
    LPBYTE buffer_ = nullptr;
    std::size_t next_ = 0;
};

std::string narrow(const std::wstring& text) {
    return std::string(text.begin(), text.end());
}

BOOL fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

} // namespace

FakeWinspool::FakeWinspool() : held_(CreateEventW(nullptr, TRUE, TRUE, nullptr)) {}

FakeWinspool::~FakeWinspool() {
    release();
    for (const auto& [event, notification] : notifications_)
        CloseHandle(event);
    CloseHandle(held_);
}

void FakeWinspool::hold() {
    ResetEvent(held_);
}

void FakeWinspool::release() {
    SetEvent(held_);
}

void FakeWinspool::waitWhileHeld() {
    WaitForSingleObject(held_, INFINITE);
}

void FakeWinspool::record(std::string call) {
    const std::lock_guard lock(mutex_);
    calls_.push_back(std::move(call));
}

std::vector<std::string> FakeWinspool::calls() const {
    const std::lock_guard lock(mutex_);
    return calls_;
}

int FakeWinspool::openHandles() const {
    const std::lock_guard lock(mutex_);
    return static_cast<int>(handles_.size());
}

int FakeWinspool::openNotifications() const {
    const std::lock_guard lock(mutex_);
    return static_cast<int>(notifications_.size());
}

DWORD FakeWinspool::largestJobCount() const {
    const std::lock_guard lock(mutex_);
    return largestJobCount_;
}

void FakeWinspool::change(const std::wstring& printer, DWORD cause) {
    const std::lock_guard lock(mutex_);
    for (auto& [event, notification] : notifications_) {
        if (notification.printer != printer)
            continue;
        notification.cause |= cause;
        SetEvent(event);
    }
}

const FakeWinspool::Printer* FakeWinspool::printerOf(HANDLE handle) {
    std::wstring name;
    {
        const std::lock_guard lock(mutex_);
        const auto open = handles_.find(handle);
        if (open == handles_.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return nullptr;
        }
        name = open->second;
    }
    const auto found = printers.find(name);
    if (found == printers.end()) {
        SetLastError(ERROR_INVALID_PRINTER_NAME); // deleted since it was opened
        return nullptr;
    }
    return &found->second;
}

BOOL FakeWinspool::GetDefaultPrinterW(LPWSTR buffer, LPDWORD chars) {
    waitWhileHeld();
    record("GetDefaultPrinterW " + std::to_string(*chars));
    if (!defaultPrinter)
        return fail(ERROR_FILE_NOT_FOUND);
    const DWORD needed = static_cast<DWORD>(defaultPrinter->size() + 1);
    if (!buffer || *chars < needed) {
        *chars = needed;
        return fail(ERROR_INSUFFICIENT_BUFFER);
    }
    std::memcpy(buffer, defaultPrinter->c_str(), needed * sizeof(wchar_t));
    *chars = needed;
    return TRUE;
}

BOOL FakeWinspool::OpenPrinterW(LPWSTR name, LPHANDLE printer, LPPRINTER_DEFAULTSW defaults) {
    waitWhileHeld();
    const std::wstring wanted = name ? name : L"";
    record("OpenPrinterW " + narrow(wanted) + " access " +
           std::to_string(defaults ? defaults->DesiredAccess : 0));
    if (openError)
        return fail(openError);
    if (!printers.count(wanted))
        return fail(ERROR_INVALID_PRINTER_NAME);
    const std::lock_guard lock(mutex_);
    *printer = reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(0x1000 + nextHandle_++));
    handles_[*printer] = wanted;
    return TRUE;
}

BOOL FakeWinspool::GetPrinterW(HANDLE handle, DWORD level, LPBYTE buffer, DWORD size,
                               LPDWORD needed) {
    waitWhileHeld();
    record("GetPrinterW " + std::to_string(level) + " size " + std::to_string(size));
    const Printer* printer = printerOf(handle);
    if (!printer)
        return FALSE;
    if (level != 2)
        return fail(ERROR_INVALID_LEVEL);
    if (size == 0 && firstGetPrinterError)
        return fail(firstGetPrinterError);
    if (size != 0 && secondGetPrinterError)
        return fail(secondGetPrinterError);
    Layout layout(sizeof(PRINTER_INFO_2W));
    layout.count(printer->name);
    layout.count(printer->driver);
    layout.count(printer->port);
    *needed = claimedSize.value_or(static_cast<DWORD>(layout.size()));
    if (size < *needed || !buffer)
        return fail(ERROR_INSUFFICIENT_BUFFER);
    PRINTER_INFO_2W info{};
    layout.start(buffer, sizeof info);
    info.pPrinterName = layout.put(printer->name);
    info.pDriverName = layout.put(printer->driver);
    info.pPortName = layout.put(printer->port);
    info.Status = printer->status;
    info.cJobs = static_cast<DWORD>(printer->jobs.size());
    std::memcpy(buffer, &info, sizeof info);
    return TRUE;
}

BOOL FakeWinspool::EnumJobsW(HANDLE handle, DWORD firstJob, DWORD jobCount, DWORD level,
                             LPBYTE buffer, DWORD size, LPDWORD needed, LPDWORD returned) {
    waitWhileHeld();
    record("EnumJobsW " + std::to_string(level) + " from " + std::to_string(firstJob) + " count " +
           std::to_string(jobCount) + " size " + std::to_string(size));
    {
        const std::lock_guard lock(mutex_);
        largestJobCount_ = std::max(largestJobCount_, jobCount);
    }
    auto* printer = const_cast<Printer*>(printerOf(handle));
    if (!printer)
        return FALSE;
    if (level != 2)
        return fail(ERROR_INVALID_LEVEL);
    *returned = 0;
    if (size == 0 && firstEnumJobsError)
        return fail(firstEnumJobsError);
    if (size != 0 && secondEnumJobsError)
        return fail(secondEnumJobsError);
    if (size == 0 && arrivesAfterSizing)
        printer->jobs.push_back(*arrivesAfterSizing);
    const std::size_t first = std::min<std::size_t>(firstJob, printer->jobs.size());
    const std::size_t count = std::min<std::size_t>(jobCount, printer->jobs.size() - first);
    Layout layout(count * sizeof(JOB_INFO_2W));
    for (std::size_t i = first; i < first + count; ++i) {
        layout.count(printer->name);
        layout.count(printer->jobs[i].document);
        layout.count(printer->jobs[i].statusText);
    }
    *needed = count == 0 ? 0 : claimedSize.value_or(static_cast<DWORD>(layout.size()));
    if (count == 0)
        return TRUE;
    if (size < *needed || !buffer)
        return fail(ERROR_INSUFFICIENT_BUFFER);
    layout.start(buffer, count * sizeof(JOB_INFO_2W));
    for (std::size_t i = 0; i < count; ++i) {
        const Job& job = printer->jobs[first + i];
        JOB_INFO_2W info{};
        info.JobId = job.id;
        info.pPrinterName = layout.put(printer->name);
        info.pDocument = layout.put(job.document);
        info.pStatus = layout.put(job.statusText);
        info.Status = job.status;
        info.Position = static_cast<DWORD>(first + i + 1);
        info.TotalPages = job.totalPages;
        std::memcpy(buffer + i * sizeof info, &info, sizeof info);
    }
    *returned = claimedReturned.value_or(static_cast<DWORD>(count));
    return TRUE;
}

BOOL FakeWinspool::ClosePrinter(HANDLE handle) {
    record("ClosePrinter");
    const std::lock_guard lock(mutex_);
    if (!handles_.erase(handle))
        return fail(ERROR_INVALID_HANDLE);
    return TRUE;
}

HANDLE FakeWinspool::FindFirstPrinterChangeNotification(HANDLE handle, DWORD filter, DWORD,
                                                        LPVOID) {
    waitWhileHeld();
    record("FindFirstPrinterChangeNotification " + std::to_string(filter));
    const Printer* printer = printerOf(handle);
    if (!printer)
        return INVALID_HANDLE_VALUE;
    if (!notifications) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return INVALID_HANDLE_VALUE;
    }
    const HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    const std::lock_guard lock(mutex_);
    notifications_[event] = Notification{printer->name, 0};
    return event;
}

BOOL FakeWinspool::FindNextPrinterChangeNotification(HANDLE change, PDWORD cause, LPVOID, LPVOID*) {
    waitWhileHeld();
    record("FindNextPrinterChangeNotification");
    const std::lock_guard lock(mutex_);
    const auto found = notifications_.find(change);
    if (found == notifications_.end())
        return fail(ERROR_INVALID_HANDLE);
    if (std::exchange(nextNotificationFails, false))
        return fail(ERROR_INVALID_HANDLE);
    *cause = std::exchange(found->second.cause, 0);
    ResetEvent(change);
    return TRUE;
}

BOOL FakeWinspool::FindClosePrinterChangeNotification(HANDLE change) {
    record("FindClosePrinterChangeNotification");
    const std::lock_guard lock(mutex_);
    if (!notifications_.erase(change))
        return fail(ERROR_INVALID_HANDLE);
    CloseHandle(change);
    return TRUE;
}

} // namespace vorlane::spoolet::fakes
