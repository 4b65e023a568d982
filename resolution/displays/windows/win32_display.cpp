// The attached displays read with EnumDisplayDevicesW and EnumDisplaySettingsW, and changed with
// ChangeDisplaySettingsExW.
#include "resolution/displays/windows/win32_display.h"

#include <utility>

namespace vorlane::resolution {
namespace {

// A system lists a few displays and a few hundred modes; the walks stop here
// whatever the driver says.
constexpr DWORD maxDevices = 64;
constexpr DWORD maxModes = 4096;

constexpr DWORD sizeFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;

// 0 and 1 stand for the hardware's default rate.
int refreshOf(const DEVMODEW& mode) {
    return mode.dmDisplayFrequency > 1 ? static_cast<int>(mode.dmDisplayFrequency) * 1000 : 0;
}

bool sameMode(const DEVMODEW& a, const DEVMODEW& b) {
    return a.dmPelsWidth == b.dmPelsWidth && a.dmPelsHeight == b.dmPelsHeight &&
           a.dmBitsPerPel == b.dmBitsPerPel && a.dmDisplayFrequency == b.dmDisplayFrequency;
}

bool samePlace(const DEVMODEW& a, const DEVMODEW& b) {
    return sameMode(a, b) && a.dmPosition.x == b.dmPosition.x && a.dmPosition.y == b.dmPosition.y;
}

std::string utf8(const std::wstring& text) {
    if (text.empty())
        return {};
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(),
                        length, nullptr, nullptr);
    return bytes;
}

DEVMODEW emptyMode() {
    DEVMODEW mode{};
    mode.dmSize = sizeof mode;
    return mode;
}

// The mode record that switches a display to `mode`, its rate included when it has one.
DEVMODEW sizeChange(DEVMODEW mode) {
    mode.dmFields = sizeFields | (mode.dmDisplayFrequency > 1 ? DM_DISPLAYFREQUENCY : 0);
    return mode;
}

DEVMODEW placeChange(DEVMODEW mode, LONG x, LONG y) {
    mode.dmFields = DM_POSITION;
    mode.dmPosition.x = x;
    mode.dmPosition.y = y;
    return mode;
}

} // namespace

Win32Display::Win32Display(DisplayCalls calls) : calls_(calls) {}

std::optional<DEVMODEW> Win32Display::currentOf(const std::wstring& name) const {
    DEVMODEW mode = emptyMode();
    if (!calls_.enumSettings(name.empty() ? nullptr : name.c_str(), ENUM_CURRENT_SETTINGS, &mode))
        return std::nullopt;
    return mode;
}

LONG Win32Display::change(const std::wstring& name, DEVMODEW mode, DWORD flags) const {
    return calls_.changeSettings(name.empty() ? nullptr : name.c_str(), &mode, nullptr, flags,
                                 nullptr);
}

std::optional<OutputModel> Win32Display::read() {
    devices_.clear();
    std::vector<std::pair<std::wstring, bool>> attached; // name, primary
    for (DWORD i = 0; i < maxDevices; ++i) {
        DISPLAY_DEVICEW device{};
        device.cb = sizeof device;
        if (!calls_.enumDevices(nullptr, i, &device, 0))
            break;
        // A mirroring driver copies another display; it has no place of its own.
        if ((device.StateFlags & DISPLAY_DEVICE_ATTACHED_TO_DESKTOP) &&
            !(device.StateFlags & DISPLAY_DEVICE_MIRRORING_DRIVER))
            attached.emplace_back(device.DeviceName,
                                  (device.StateFlags & DISPLAY_DEVICE_PRIMARY_DEVICE) != 0);
    }
    if (attached.empty())
        attached.emplace_back(std::wstring(), true); // the current display device

    OutputModel model;
    model.layoutScaled = false; // the desktop is in the displays' own pixels
    model.depthChanges = true;
    for (const auto& [name, isPrimary] : attached) {
        Device device{name, currentOf(name), {}};
        Output output;
        output.name = utf8(name);
        if (device.current) {
            const DEVMODEW& current = *device.current;
            output.lit = true;
            output.x = current.dmPosition.x;
            output.y = current.dmPosition.y;
            output.currentSize = ScreenSize{static_cast<int>(current.dmPelsWidth),
                                            static_cast<int>(current.dmPelsHeight)};
            output.currentRefreshMilliHz = refreshOf(current);
        }
        for (DWORD index = 0; index < maxModes; ++index) {
            DEVMODEW mode = emptyMode();
            if (!calls_.enumSettings(name.empty() ? nullptr : name.c_str(), index, &mode))
                break;
            if (mode.dmPelsWidth == 0 || mode.dmPelsHeight == 0)
                continue;
            if (device.current && !output.mode && sameMode(mode, *device.current))
                output.mode = output.modes.size();
            OutputMode listed;
            listed.width = static_cast<int>(mode.dmPelsWidth);
            listed.height = static_cast<int>(mode.dmPelsHeight);
            listed.refreshMilliHz = refreshOf(mode);
            listed.depth = static_cast<int>(mode.dmBitsPerPel);
            output.modes.push_back(listed);
            device.modes.push_back(mode);
        }
        if (isPrimary && !model.primary) {
            model.primary = model.outputs.size();
            if (device.current)
                model.depth = static_cast<int>(device.current->dmBitsPerPel);
        }
        model.outputs.push_back(std::move(output));
        devices_.push_back(std::move(device));
    }
    if (!model.primary)
        model.primary = 0;
    return model;
}

ApplyResult Win32Display::apply(const OutputModel& planned) {
    const Output* primary = planned.primaryOutput();
    if (!primary || !primary->mode || planned.outputs.size() != devices_.size())
        return ApplyResult::Refused;
    const std::size_t primaryIndex = *planned.primary;
    const Device& primaryDevice = devices_[primaryIndex];
    if (*primary->mode >= primaryDevice.modes.size())
        return ApplyResult::Refused;

    // What each display is asked, the primary first; each step's undo beside it.
    struct Step {
        const Device* device;
        DEVMODEW mode;
        std::optional<DEVMODEW> undo;
    };
    std::vector<Step> steps;
    steps.push_back(
        {&primaryDevice, sizeChange(primaryDevice.modes[*primary->mode]),
         primaryDevice.current ? std::optional(sizeChange(*primaryDevice.current)) : std::nullopt});
    for (std::size_t i = 0; i < devices_.size(); ++i) {
        const Device& device = devices_[i];
        const Output& output = planned.outputs[i];
        if (i == primaryIndex || !device.current)
            continue;
        const POINTL was = device.current->dmPosition;
        if (output.x == was.x && output.y == was.y)
            continue;
        steps.push_back({&device, placeChange(*device.current, output.x, output.y),
                         placeChange(*device.current, was.x, was.y)});
    }

    // A display changed since the read: the plan was made for another layout.
    for (const Device& device : devices_) {
        const auto now = currentOf(device.name);
        if (now.has_value() != device.current.has_value() ||
            (now && !samePlace(*now, *device.current)))
            return ApplyResult::Stale;
    }
    // Every display is asked first: a change that one of them would refuse
    // leaves all of them as they are.
    for (const Step& step : steps) {
        if (change(step.device->name, step.mode, CDS_TEST) != DISP_CHANGE_SUCCESSFUL)
            return ApplyResult::Refused;
    }
    for (std::size_t k = 0; k < steps.size(); ++k) {
        if (change(steps[k].device->name, steps[k].mode, 0) == DISP_CHANGE_SUCCESSFUL)
            continue;
        // DISP_CHANGE_RESTART included: without a restart nothing changed, and
        // the change is not stored for one. The displays already changed go back.
        for (std::size_t back = k; back-- > 0;) {
            if (steps[back].undo)
                change(steps[back].device->name, *steps[back].undo, 0);
        }
        return ApplyResult::Refused;
    }
    return ApplyResult::Applied;
}

} // namespace vorlane::resolution
