// A winspool for tests: printers and jobs of the test's own, answered by the documented contract
// (two-call buffer sizes, records with their strings in the same buffer, last errors).
#pragma once

#include "spoolet/platform/windows/winspool_api.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::spoolet::fakes {

class FakeWinspool final : public WinspoolApi {
public:
    struct Job {
        DWORD id = 0;
        DWORD totalPages = 0;
        DWORD status = 0;
        std::optional<std::wstring> statusText; // pStatus; null when absent
        std::wstring document = L"Document";
    };
    struct Printer {
        std::wstring name;
        std::optional<std::wstring> driver = L"Generic / Text Only";
        std::optional<std::wstring> port = L"USB001";
        DWORD status = 0;
        std::vector<Job> jobs;
    };

    FakeWinspool();
    ~FakeWinspool() override;

    // The test's spooler; change it only while no call runs.
    std::map<std::wstring, Printer> printers;
    std::optional<std::wstring> defaultPrinter;

    // Faults the test asks for: the last error of a failing call (0: none).
    DWORD openError = 0;
    DWORD firstGetPrinterError = 0;  // the sizing call fails with this instead
    DWORD secondGetPrinterError = 0; // the call with the buffer fails with this
    DWORD firstEnumJobsError = 0;
    DWORD secondEnumJobsError = 0;
    // Each sizing query of EnumJobsW adds this job first: the queue grows
    // between the two calls, so the size first given no longer holds.
    std::optional<Job> arrivesAfterSizing;
    // A spooler that claims to need this many bytes, whatever it holds.
    std::optional<DWORD> claimedSize;
    // A spooler that says it returned more records than it wrote.
    std::optional<DWORD> claimedReturned;
    // Whether FindFirstPrinterChangeNotification gives a notification.
    bool notifications = true;
    bool nextNotificationFails = false;

    // While held, every call waits (a spooler that hangs).
    void hold();
    void release();

    // Signals the notifications open on that printer, with that cause.
    void change(const std::wstring& printer, DWORD cause);

    // What was asked, in order ("OpenPrinterW Beta", "GetPrinterW 2 size 0", ...).
    std::vector<std::string> calls() const;
    // Printer handles and notifications not yet closed.
    int openHandles() const;
    int openNotifications() const;
    // The largest job count EnumJobsW was asked for.
    DWORD largestJobCount() const;

    BOOL GetDefaultPrinterW(LPWSTR buffer, LPDWORD chars) override;
    BOOL OpenPrinterW(LPWSTR name, LPHANDLE printer, LPPRINTER_DEFAULTSW defaults) override;
    BOOL GetPrinterW(HANDLE printer, DWORD level, LPBYTE buffer, DWORD size,
                     LPDWORD needed) override;
    BOOL EnumJobsW(HANDLE printer, DWORD firstJob, DWORD jobCount, DWORD level, LPBYTE buffer,
                   DWORD size, LPDWORD needed, LPDWORD returned) override;
    BOOL ClosePrinter(HANDLE printer) override;
    HANDLE FindFirstPrinterChangeNotification(HANDLE printer, DWORD filter, DWORD options,
                                              LPVOID notifyOptions) override;
    BOOL FindNextPrinterChangeNotification(HANDLE change, PDWORD cause, LPVOID notifyOptions,
                                           LPVOID* info) override;
    BOOL FindClosePrinterChangeNotification(HANDLE change) override;

private:
    void waitWhileHeld();
    void record(std::string call);
    // The printer an open handle stands for; null (and ERROR_INVALID_HANDLE) when none.
    const Printer* printerOf(HANDLE handle);

    mutable std::mutex mutex_;
    HANDLE held_; // a manual-reset event, set while calls may go on
    std::vector<std::string> calls_;
    std::map<HANDLE, std::wstring> handles_; // open printer handles
    struct Notification {
        std::wstring printer;
        DWORD cause = 0;
    };
    std::map<HANDLE, Notification> notifications_; // events made for the notifications
    int nextHandle_ = 1;
    DWORD largestJobCount_ = 0;
};

} // namespace vorlane::spoolet::fakes
