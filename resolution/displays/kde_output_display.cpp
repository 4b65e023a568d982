// kde_output_device_v2, kde_output_management_v2 and kde_output_order_v1 behind the display layer.
#include "resolution/displays/kde_output_display.h"

#include "resolution/displays/protocols/kde-output-device-v2-client.h"
#include "resolution/displays/protocols/kde-output-management-v2-client.h"
#include "resolution/displays/protocols/kde-output-order-v1-client.h"

#include <algorithm>
#include <string>
#include <wayland-client.h>

namespace vorlane::resolution {
namespace {

struct Device;

struct Mode {
    kde_output_device_mode_v2* proxy = nullptr;
    Device* device = nullptr;
    OutputMode listed;
};

struct Device {
    kde_output_device_v2* proxy = nullptr;
    std::string name;
    bool enabled = false;
    bool described = false; // a first `done` came
    int x = 0;              // in kwin's layout, in logical pixels
    int y = 0;
    std::int32_t transform = 0; // as wl_output numbers them
    double scale = 1;
    Mode* current = nullptr;
    std::vector<std::unique_ptr<Mode>> modes;
};

// kde_output_device_mode_v2
void modeSize(void* data, kde_output_device_mode_v2*, std::int32_t width, std::int32_t height) {
    auto* mode = static_cast<Mode*>(data);
    mode->listed.width = width;
    mode->listed.height = height;
}
void modeRefresh(void* data, kde_output_device_mode_v2*, std::int32_t refresh) {
    static_cast<Mode*>(data)->listed.refreshMilliHz = refresh;
}
void modePreferred(void* data, kde_output_device_mode_v2*) {
    static_cast<Mode*>(data)->listed.preferred = true;
}
void modeRemoved(void* data, kde_output_device_mode_v2*) {
    auto* mode = static_cast<Mode*>(data);
    Device* device = mode->device;
    if (device->current == mode)
        device->current = nullptr;
    kde_output_device_mode_v2_destroy(mode->proxy);
    std::erase_if(device->modes, [&](const std::unique_ptr<Mode>& m) { return m.get() == mode; });
}
constexpr kde_output_device_mode_v2_listener modeListener = {modeSize, modeRefresh, modePreferred,
                                                             modeRemoved};

// kde_output_device_v2
void deviceGeometry(void* data, kde_output_device_v2*, std::int32_t x, std::int32_t y, std::int32_t,
                    std::int32_t, std::int32_t, const char*, const char*, std::int32_t transform) {
    auto* device = static_cast<Device*>(data);
    device->x = x;
    device->y = y;
    device->transform = transform;
}
void deviceCurrentMode(void* data, kde_output_device_v2*, kde_output_device_mode_v2* proxy) {
    auto* device = static_cast<Device*>(data);
    device->current = nullptr;
    for (const auto& mode : device->modes) {
        if (mode->proxy == proxy)
            device->current = mode.get();
    }
}
void deviceMode(void* data, kde_output_device_v2*, kde_output_device_mode_v2* proxy) {
    auto* device = static_cast<Device*>(data);
    auto mode = std::make_unique<Mode>();
    mode->proxy = proxy;
    mode->device = device;
    kde_output_device_mode_v2_add_listener(proxy, &modeListener, mode.get());
    device->modes.push_back(std::move(mode));
}
void deviceDone(void* data, kde_output_device_v2*) {
    static_cast<Device*>(data)->described = true;
}
void deviceScale(void* data, kde_output_device_v2*, wl_fixed_t scale) {
    static_cast<Device*>(data)->scale = wl_fixed_to_double(scale);
}
void deviceText(void*, kde_output_device_v2*, const char*) {}
void deviceEnabled(void* data, kde_output_device_v2*, std::int32_t enabled) {
    static_cast<Device*>(data)->enabled = enabled != 0;
}
void deviceUint(void*, kde_output_device_v2*, std::uint32_t) {}
void deviceName(void* data, kde_output_device_v2*, const char* name) {
    static_cast<Device*>(data)->name = name;
}
constexpr kde_output_device_v2_listener deviceListener = {
    deviceGeometry, deviceCurrentMode, deviceMode, deviceDone, deviceScale,
    deviceText,     deviceEnabled,     deviceText, deviceText, deviceText,
    deviceUint,     deviceUint,        deviceUint, deviceUint, deviceName};

struct Order {
    std::vector<std::string> names;  // being announced
    std::vector<std::string> latest; // as of the last `done`
    bool described = false;
};

void orderOutput(void* data, kde_output_order_v1*, const char* name) {
    static_cast<Order*>(data)->names.push_back(name);
}
void orderDone(void* data, kde_output_order_v1*) {
    auto* order = static_cast<Order*>(data);
    order->latest = std::move(order->names);
    order->names.clear();
    order->described = true;
}
constexpr kde_output_order_v1_listener orderListener = {orderOutput, orderDone};

} // namespace

struct KdeOutputDisplay::State {
    kde_output_management_v2* management = nullptr;
    kde_output_order_v1* orderProxy = nullptr;
    Order order;
    std::vector<std::unique_ptr<Device>> devices;
    // The modes behind the last read()'s model, until the next apply().
    std::vector<std::vector<Mode*>> readModes;

    bool described() const {
        return (!orderProxy || order.described) &&
               std::all_of(devices.begin(), devices.end(),
                           [](const std::unique_ptr<Device>& d) { return d->described; });
    }

    // The first output of the compositor's order (the primary one), else the
    // first lit one, else the first.
    std::optional<std::size_t> mainDevice() const {
        for (std::size_t i = 0; !order.latest.empty() && i < devices.size(); ++i) {
            if (devices[i]->name == order.latest.front())
                return i;
        }
        for (std::size_t i = 0; i < devices.size(); ++i) {
            if (devices[i]->enabled)
                return i;
        }
        return devices.empty() ? std::nullopt : std::optional<std::size_t>(0);
    }
};

bool KdeOutputDisplay::offeredBy(const WaylandConnection& connection) {
    return connection.offers(kde_output_management_v2_interface.name) &&
           connection.offers(kde_output_device_v2_interface.name);
}

std::unique_ptr<KdeOutputDisplay>
KdeOutputDisplay::open(std::unique_ptr<WaylandConnection> connection) {
    if (!connection || !offeredBy(*connection))
        return nullptr;
    std::unique_ptr<KdeOutputDisplay> display(new KdeOutputDisplay(std::move(connection)));
    if (!display->state_->management || display->state_->devices.empty() || !display->refresh())
        return nullptr;
    return display;
}

KdeOutputDisplay::KdeOutputDisplay(std::unique_ptr<WaylandConnection> connection)
    : connection_(std::move(connection)), state_(std::make_unique<State>()) {
    const auto management = connection_->bindAll(kde_output_management_v2_interface, 3);
    if (management.empty())
        return;
    state_->management = static_cast<kde_output_management_v2*>(management.front());
    for (void* bound : connection_->bindAll(kde_output_device_v2_interface, 2)) {
        auto device = std::make_unique<Device>();
        device->proxy = static_cast<kde_output_device_v2*>(bound);
        kde_output_device_v2_add_listener(device->proxy, &deviceListener, device.get());
        state_->devices.push_back(std::move(device));
    }
    const auto order = connection_->bindAll(kde_output_order_v1_interface, 1);
    if (!order.empty()) {
        state_->orderProxy = static_cast<kde_output_order_v1*>(order.front());
        kde_output_order_v1_add_listener(state_->orderProxy, &orderListener, &state_->order);
    }
}

KdeOutputDisplay::~KdeOutputDisplay() {
    for (const auto& device : state_->devices) {
        for (const auto& mode : device->modes)
            kde_output_device_mode_v2_destroy(mode->proxy);
        kde_output_device_v2_destroy(device->proxy);
    }
    if (state_->orderProxy)
        kde_output_order_v1_destroy(state_->orderProxy);
    if (state_->management)
        kde_output_management_v2_destroy(state_->management);
    connection_->roundtrip();
}

// Handles what the compositor said since the last call, and waits until
// every output device and the order have been described at least once.
bool KdeOutputDisplay::refresh() {
    return connection_->roundtrip() &&
           connection_->dispatchUntil([&] { return state_->described(); });
}

std::optional<OutputModel> KdeOutputDisplay::read() {
    state_->readModes.clear();
    if (!refresh())
        return std::nullopt;
    // kwin places outputs in logical pixels, a mode turned for 90 and 270
    // degrees and over the scale, rounded to the nearest pixel.
    OutputModel model;
    model.rounding = LogicalRounding::nearest;
    for (const auto& device : state_->devices) {
        Output output;
        output.name = device->name;
        output.lit = device->enabled;
        output.x = device->x;
        output.y = device->y;
        output.transform = device->transform;
        output.scale = device->scale;
        std::vector<Mode*> modes;
        for (const auto& mode : device->modes) {
            if (mode->listed.width <= 0 || mode->listed.height <= 0)
                continue;
            if (device->current == mode.get())
                output.mode = output.modes.size();
            output.modes.push_back(mode->listed);
            modes.push_back(mode.get());
        }
        if (device->current) {
            output.currentSize =
                ScreenSize{device->current->listed.width, device->current->listed.height};
            output.currentRefreshMilliHz = device->current->listed.refreshMilliHz;
        }
        model.outputs.push_back(std::move(output));
        state_->readModes.push_back(std::move(modes));
    }
    model.primary = state_->mainDevice();
    return model;
}

ApplyResult KdeOutputDisplay::apply(const OutputModel& planned) {
    const Output* primary = planned.primaryOutput();
    auto& readModes = state_->readModes;
    if (!primary || !primary->mode || planned.outputs.size() != state_->devices.size() ||
        readModes.size() != state_->devices.size() ||
        *primary->mode >= readModes[*planned.primary].size())
        return ApplyResult::Refused;

    std::optional<bool> applied;
    kde_output_configuration_v2* configuration =
        kde_output_management_v2_create_configuration(state_->management);
    static constexpr kde_output_configuration_v2_listener configurationListener = {
        [](void* data, kde_output_configuration_v2*) {
            *static_cast<std::optional<bool>*>(data) = true;
        },
        [](void* data, kde_output_configuration_v2*) {
            *static_cast<std::optional<bool>*>(data) = false;
        }};
    kde_output_configuration_v2_add_listener(configuration, &configurationListener, &applied);
    const Device& device = *state_->devices[*planned.primary];
    kde_output_configuration_v2_enable(configuration, device.proxy, 1);
    kde_output_configuration_v2_mode(configuration, device.proxy,
                                     readModes[*planned.primary][*primary->mode]->proxy);
    // kwin keeps every output where it is, gap or not: the places the plan moved are sent.
    for (std::size_t i = 0; i < planned.outputs.size(); ++i) {
        const Device& other = *state_->devices[i];
        if (i != *planned.primary &&
            (planned.outputs[i].x != other.x || planned.outputs[i].y != other.y))
            kde_output_configuration_v2_position(configuration, other.proxy, planned.outputs[i].x,
                                                 planned.outputs[i].y);
    }
    kde_output_configuration_v2_apply(configuration);
    readModes.clear(); // the compositor may now remove modes
    const bool answered = connection_->sendChange() &&
                          connection_->dispatchUntil([&] { return applied.has_value(); });
    if (answered)
        connection_->changeAnswered(*applied);
    kde_output_configuration_v2_destroy(configuration);
    return answered && *applied ? ApplyResult::Applied : ApplyResult::Refused;
}

} // namespace vorlane::resolution
