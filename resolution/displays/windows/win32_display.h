// The display layer of Windows: the attached displays and their modes as the output model, and a
// planned model turned into mode changes for this session only.
#pragma once

#include "resolution/rules/output_model.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <windows.h>

namespace vorlane::resolution {

// The three user32 calls the layer makes; tests give their own.
struct DisplayCalls {
    BOOL(WINAPI* enumDevices)(LPCWSTR, DWORD, PDISPLAY_DEVICEW, DWORD) = EnumDisplayDevicesW;
    BOOL(WINAPI* enumSettings)(LPCWSTR, DWORD, DEVMODEW*) = EnumDisplaySettingsW;
    LONG(WINAPI* changeSettings)
    (LPCWSTR, DEVMODEW*, HWND, DWORD, LPVOID) = ChangeDisplaySettingsExW;
};

// Each display attached to the desktop is an output at its place on the
// desktop; the primary display is the one whose size the programs change.
// Every mode is listed with its depth and rate (the same size comes once per
// depth and rate), and a change may switch the depth too. A change is first
// asked with CDS_TEST for every display it touches, then made one display
// after the other, without CDS_UPDATEREGISTRY: it lasts until the session
// ends, and the size stored for the next one stays as it was.
class Win32Display final : public OutputLayer {
public:
    explicit Win32Display(DisplayCalls calls = {});

    std::optional<OutputModel> read() override;
    ApplyResult apply(const OutputModel& planned) override;

private:
    struct Device {
        std::wstring name;               // \\.\DISPLAY1; empty for "the current display"
        std::optional<DEVMODEW> current; // what it shows, when attached
        std::vector<DEVMODEW> modes;     // in the model's order
    };

    std::optional<DEVMODEW> currentOf(const std::wstring& name) const;
    LONG change(const std::wstring& name, DEVMODEW mode, DWORD flags) const;

    DisplayCalls calls_;
    std::vector<Device> devices_; // as the last read() found them, in the model's order
};

} // namespace vorlane::resolution
