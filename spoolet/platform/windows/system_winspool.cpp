// The system's winspool functions behind the spooler's interface.
#include "spoolet/platform/windows/winspool_api.h"

namespace vorlane::spoolet {
namespace {

class SystemWinspool final : public WinspoolApi {
public:
    BOOL GetDefaultPrinterW(LPWSTR buffer, LPDWORD chars) override {
        return ::GetDefaultPrinterW(buffer, chars);
    }
    BOOL OpenPrinterW(LPWSTR name, LPHANDLE printer, LPPRINTER_DEFAULTSW defaults) override {
        return ::OpenPrinterW(name, printer, defaults);
    }
    BOOL GetPrinterW(HANDLE printer, DWORD level, LPBYTE buffer, DWORD size,
                     LPDWORD needed) override {
        return ::GetPrinterW(printer, level, buffer, size, needed);
    }
    BOOL EnumJobsW(HANDLE printer, DWORD firstJob, DWORD jobCount, DWORD level, LPBYTE buffer,
                   DWORD size, LPDWORD needed, LPDWORD returned) override {
        return ::EnumJobsW(printer, firstJob, jobCount, level, buffer, size, needed, returned);
    }
    BOOL ClosePrinter(HANDLE printer) override { return ::ClosePrinter(printer); }
    HANDLE FindFirstPrinterChangeNotification(HANDLE printer, DWORD filter, DWORD options,
                                              LPVOID notifyOptions) override {
        return ::FindFirstPrinterChangeNotification(printer, filter, options, notifyOptions);
    }
    BOOL FindNextPrinterChangeNotification(HANDLE change, PDWORD cause, LPVOID notifyOptions,
                                           LPVOID* info) override {
        return ::FindNextPrinterChangeNotification(change, cause, notifyOptions, info);
    }
    BOOL FindClosePrinterChangeNotification(HANDLE change) override {
        return ::FindClosePrinterChangeNotification(change);
    }
};

} // namespace

WinspoolApi& systemWinspool() {
    static SystemWinspool api;
    return api;
}

} // namespace vorlane::spoolet
