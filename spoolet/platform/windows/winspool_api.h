// The winspool calls the Windows spooler makes, behind an interface that tests fill with a double.
#pragma once

#include <windows.h>
#include <winspool.h>

namespace vorlane::spoolet {

// Each member has the signature and contract of the winspool function of the
// same name: a failure returns FALSE (or INVALID_HANDLE_VALUE) with the
// thread's last error set, a buffer too small for the record fails with
// ERROR_INSUFFICIENT_BUFFER and the needed size.
class WinspoolApi {
public:
    virtual ~WinspoolApi() = default;
    virtual BOOL GetDefaultPrinterW(LPWSTR buffer, LPDWORD chars) = 0;
    virtual BOOL OpenPrinterW(LPWSTR name, LPHANDLE printer, LPPRINTER_DEFAULTSW defaults) = 0;
    virtual BOOL GetPrinterW(HANDLE printer, DWORD level, LPBYTE buffer, DWORD size,
                             LPDWORD needed) = 0;
    virtual BOOL EnumJobsW(HANDLE printer, DWORD firstJob, DWORD jobCount, DWORD level,
                           LPBYTE buffer, DWORD size, LPDWORD needed, LPDWORD returned) = 0;
    virtual BOOL ClosePrinter(HANDLE printer) = 0;
    virtual HANDLE FindFirstPrinterChangeNotification(HANDLE printer, DWORD filter, DWORD options,
                                                      LPVOID notifyOptions) = 0;
    virtual BOOL FindNextPrinterChangeNotification(HANDLE change, PDWORD cause,
                                                   LPVOID notifyOptions, LPVOID* info) = 0;
    virtual BOOL FindClosePrinterChangeNotification(HANDLE change) = 0;
};

// The system's own winspool functions; it lives as long as the program.
WinspoolApi& systemWinspool();

} // namespace vorlane::spoolet
