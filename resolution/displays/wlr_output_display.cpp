// zwlr_output_manager_v1 behind the display layer, with wl_output for the size in effect.
#include "resolution/displays/wlr_output_display.h"

#include "resolution/displays/protocols/wlr-output-management-unstable-v1-client.h"
#include "resolution/displays/protocols/xdg-output-unstable-v1-client.h"

#include <algorithm>
#include <string>
#include <tuple>
#include <wayland-client.h>

namespace vorlane::resolution {
namespace {

struct Head;

struct Mode {
    zwlr_output_mode_v1* proxy = nullptr;
    Head* head = nullptr;
    OutputMode listed;
};

struct Head {
    zwlr_output_head_v1* proxy = nullptr;
    std::vector<std::unique_ptr<Head>>* all = nullptr; // the list that holds this head
    std::string name;
    bool enabled = false;
    Mode* current = nullptr;
    int x = 0;
    int y = 0;
    std::int32_t transform = 0;
    wl_fixed_t scale = wl_fixed_from_int(1);
    std::vector<std::unique_ptr<Mode>> modes;
};

// One wl_output, matched to its head by name (wl_output 4, else xdg-output).
struct WlOutput {
    wl_output* proxy = nullptr;
    std::uint32_t version = 0;
    zxdg_output_v1* xdg = nullptr;
    std::string name;
    std::optional<ScreenSize> size; // of the current mode
    int refreshMilliHz = 0;
    std::int32_t transform = WL_OUTPUT_TRANSFORM_NORMAL;
    int x = 0; // in the compositor's layout, in logical pixels
    int y = 0;
    int logicalWidth = 0; // 0 while xdg-output has not said
    int logicalHeight = 0;
};

// zwlr_output_mode_v1
void modeSize(void* data, zwlr_output_mode_v1*, std::int32_t width, std::int32_t height) {
    auto* mode = static_cast<Mode*>(data);
    mode->listed.width = width;
    mode->listed.height = height;
}
void modeRefresh(void* data, zwlr_output_mode_v1*, std::int32_t refresh) {
    static_cast<Mode*>(data)->listed.refreshMilliHz = refresh;
}
void modePreferred(void* data, zwlr_output_mode_v1*) {
    static_cast<Mode*>(data)->listed.preferred = true;
}
// A head that takes any size may list one mode that never gets a size: the
// catalogue and the choice skip modes without one.
bool sized(const Mode& mode) {
    return mode.listed.width > 0 && mode.listed.height > 0;
}

void modeFinished(void* data, zwlr_output_mode_v1*) {
    auto* mode = static_cast<Mode*>(data);
    Head* head = mode->head;
    if (head->current == mode)
        head->current = nullptr;
    zwlr_output_mode_v1_destroy(mode->proxy);
    std::erase_if(head->modes, [&](const std::unique_ptr<Mode>& m) { return m.get() == mode; });
}
constexpr zwlr_output_mode_v1_listener modeListener = {modeSize, modeRefresh, modePreferred,
                                                       modeFinished};

// zwlr_output_head_v1
void headName(void* data, zwlr_output_head_v1*, const char* name) {
    static_cast<Head*>(data)->name = name;
}
void headText(void*, zwlr_output_head_v1*, const char*) {}
void headPhysicalSize(void*, zwlr_output_head_v1*, std::int32_t, std::int32_t) {}
void headMode(void* data, zwlr_output_head_v1*, zwlr_output_mode_v1* proxy) {
    auto* head = static_cast<Head*>(data);
    auto mode = std::make_unique<Mode>();
    mode->proxy = proxy;
    mode->head = head;
    zwlr_output_mode_v1_add_listener(proxy, &modeListener, mode.get());
    head->modes.push_back(std::move(mode));
}
void headEnabled(void* data, zwlr_output_head_v1*, std::int32_t enabled) {
    auto* head = static_cast<Head*>(data);
    head->enabled = enabled != 0;
    if (!head->enabled)
        head->current = nullptr;
}
void headCurrentMode(void* data, zwlr_output_head_v1*, zwlr_output_mode_v1* proxy) {
    auto* head = static_cast<Head*>(data);
    head->current = nullptr;
    for (const auto& mode : head->modes) {
        if (mode->proxy == proxy)
            head->current = mode.get();
    }
}
void headPosition(void* data, zwlr_output_head_v1*, std::int32_t x, std::int32_t y) {
    auto* head = static_cast<Head*>(data);
    head->x = x;
    head->y = y;
}
void headTransform(void* data, zwlr_output_head_v1*, std::int32_t transform) {
    static_cast<Head*>(data)->transform = transform;
}
void headScale(void* data, zwlr_output_head_v1*, wl_fixed_t scale) {
    static_cast<Head*>(data)->scale = scale;
}
void headFinished(void* data, zwlr_output_head_v1*);
constexpr zwlr_output_head_v1_listener headListener = {
    headName,        headText,     headPhysicalSize, headMode,  headEnabled,
    headCurrentMode, headPosition, headTransform,    headScale, headFinished,
    headText,        headText,     headText};

// wl_output
// wlroots puts every output at 0, 0 here: the place comes from xdg-output.
void outputGeometry(void* data, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                    std::int32_t, const char*, const char*, std::int32_t transform) {
    static_cast<WlOutput*>(data)->transform = transform;
}
void outputMode(void* data, wl_output*, std::uint32_t flags, std::int32_t width,
                std::int32_t height, std::int32_t refresh) {
    if (!(flags & WL_OUTPUT_MODE_CURRENT))
        return;
    auto* output = static_cast<WlOutput*>(data);
    output->size = ScreenSize{width, height};
    output->refreshMilliHz = refresh;
}
void outputDone(void*, wl_output*) {}
void outputScale(void*, wl_output*, std::int32_t) {}
void outputName(void* data, wl_output*, const char* name) {
    static_cast<WlOutput*>(data)->name = name;
}
void outputDescription(void*, wl_output*, const char*) {}
constexpr wl_output_listener outputListener = {outputGeometry, outputMode, outputDone,
                                               outputScale,    outputName, outputDescription};

// zxdg_output_v1: the output's place in the layout, and its name where
// wl_output has none yet
void xdgPosition(void* data, zxdg_output_v1*, std::int32_t x, std::int32_t y) {
    auto* output = static_cast<WlOutput*>(data);
    output->x = x;
    output->y = y;
}
void xdgSize(void* data, zxdg_output_v1*, std::int32_t width, std::int32_t height) {
    auto* output = static_cast<WlOutput*>(data);
    output->logicalWidth = width;
    output->logicalHeight = height;
}
void xdgDone(void*, zxdg_output_v1*) {}
void xdgName(void* data, zxdg_output_v1*, const char* name) {
    auto* output = static_cast<WlOutput*>(data);
    if (output->name.empty())
        output->name = name;
}
void xdgDescription(void*, zxdg_output_v1*, const char*) {}
constexpr zxdg_output_v1_listener xdgOutputListener = {xdgPosition, xdgSize, xdgDone, xdgName,
                                                       xdgDescription};

} // namespace

struct WlrOutputDisplay::State {
    zwlr_output_manager_v1* manager = nullptr;
    zxdg_output_manager_v1* xdgManager = nullptr;
    std::uint32_t serial = 0;
    bool described = false; // a first `done` came
    std::vector<std::unique_ptr<Head>> heads;
    std::vector<std::unique_ptr<WlOutput>> outputs;
    // What the last read() gave, and the heads and modes behind it, until
    // the next apply() lets the compositor change them.
    OutputModel readModel;
    std::vector<Head*> readHeads;
    std::vector<std::vector<Mode*>> readModes;

    const WlOutput* outputOf(const Head& head) const {
        for (const auto& output : outputs) {
            if (!head.name.empty() && output->name == head.name)
                return output.get();
        }
        return nullptr;
    }

    // A head is lit when it says so, or when its wl_output shows a mode in
    // effect: sway 1.7 describes its headless outputs as dark while they are lit.
    bool lit(const Head& head) const {
        if (head.enabled)
            return true;
        const WlOutput* output = outputOf(head);
        return output && output->size;
    }

    // Where a lit head is in the layout: as it says, or as its xdg-output
    // says when it describes itself as dark.
    struct Place {
        int x = 0;
        int y = 0;
    };
    Place placeOf(const Head& head) const {
        if (head.enabled)
            return {head.x, head.y};
        const WlOutput* output = outputOf(head);
        return output ? Place{output->x, output->y} : Place{};
    }

    // The lit head at the top left of the layout (the topmost, then the
    // leftmost), else the first head: wlroots has no primary output.
    std::optional<std::size_t> mainHead() const {
        std::optional<std::size_t> chosen;
        for (std::size_t i = 0; i < heads.size(); ++i) {
            if (!lit(*heads[i]))
                continue;
            const Place place = placeOf(*heads[i]);
            if (!chosen)
                chosen = i;
            const Place best = placeOf(*heads[*chosen]);
            if (std::tie(place.y, place.x) < std::tie(best.y, best.x))
                chosen = i;
        }
        if (!chosen && !heads.empty())
            chosen = 0;
        return chosen;
    }
};

namespace {

WlrOutputDisplay::State* stateOf(void* data) {
    return static_cast<WlrOutputDisplay::State*>(data);
}

void managerHead(void* data, zwlr_output_manager_v1*, zwlr_output_head_v1* proxy) {
    auto head = std::make_unique<Head>();
    head->proxy = proxy;
    head->all = &stateOf(data)->heads;
    zwlr_output_head_v1_add_listener(proxy, &headListener, head.get());
    stateOf(data)->heads.push_back(std::move(head));
}
void managerDone(void* data, zwlr_output_manager_v1*, std::uint32_t serial) {
    stateOf(data)->serial = serial;
    stateOf(data)->described = true;
}
void managerFinished(void*, zwlr_output_manager_v1*) {}
constexpr zwlr_output_manager_v1_listener managerListener = {managerHead, managerDone,
                                                             managerFinished};

void destroyHead(Head& head) {
    for (const auto& mode : head.modes)
        zwlr_output_mode_v1_destroy(mode->proxy);
    head.modes.clear();
    zwlr_output_head_v1_destroy(head.proxy);
}

void headFinished(void* data, zwlr_output_head_v1*) {
    // A head that went away: its modes and itself are forgotten.
    auto* head = static_cast<Head*>(data);
    destroyHead(*head);
    std::erase_if(*head->all, [&](const std::unique_ptr<Head>& h) { return h.get() == head; });
}

} // namespace

bool WlrOutputDisplay::offeredBy(const WaylandConnection& connection) {
    return connection.offers(zwlr_output_manager_v1_interface.name);
}

std::unique_ptr<WlrOutputDisplay>
WlrOutputDisplay::open(std::unique_ptr<WaylandConnection> connection) {
    if (!connection || !connection->offers(zwlr_output_manager_v1_interface.name))
        return nullptr;
    std::unique_ptr<WlrOutputDisplay> display(new WlrOutputDisplay(std::move(connection)));
    if (!display->state_->manager || !display->refresh())
        return nullptr;
    return display;
}

WlrOutputDisplay::WlrOutputDisplay(std::unique_ptr<WaylandConnection> connection)
    : connection_(std::move(connection)), state_(std::make_unique<State>()) {
    const auto managers = connection_->bindAll(zwlr_output_manager_v1_interface, 2);
    if (managers.empty())
        return;
    state_->manager = static_cast<zwlr_output_manager_v1*>(managers.front());
    zwlr_output_manager_v1_add_listener(state_->manager, &managerListener, state_.get());

    const std::uint32_t outputVersion = connection_->boundVersion(wl_output_interface, 4);
    for (void* bound : connection_->bindAll(wl_output_interface, 4)) {
        auto output = std::make_unique<WlOutput>();
        output->proxy = static_cast<wl_output*>(bound);
        output->version = outputVersion;
        wl_output_add_listener(output->proxy, &outputListener, output.get());
        state_->outputs.push_back(std::move(output));
    }
    {
        const auto xdg = connection_->bindAll(zxdg_output_manager_v1_interface, 3);
        if (!xdg.empty()) {
            state_->xdgManager = static_cast<zxdg_output_manager_v1*>(xdg.front());
            for (const auto& output : state_->outputs) {
                output->xdg =
                    zxdg_output_manager_v1_get_xdg_output(state_->xdgManager, output->proxy);
                zxdg_output_v1_add_listener(output->xdg, &xdgOutputListener, output.get());
            }
        }
    }
}

WlrOutputDisplay::~WlrOutputDisplay() {
    for (const auto& head : state_->heads)
        destroyHead(*head);
    for (const auto& output : state_->outputs) {
        if (output->xdg)
            zxdg_output_v1_destroy(output->xdg);
        if (output->version >= WL_OUTPUT_RELEASE_SINCE_VERSION)
            wl_output_release(output->proxy);
        else
            wl_output_destroy(output->proxy);
    }
    if (state_->xdgManager)
        zxdg_output_manager_v1_destroy(state_->xdgManager);
    if (state_->manager) {
        zwlr_output_manager_v1_stop(state_->manager);
        zwlr_output_manager_v1_destroy(state_->manager);
    }
    // Sent, not waited for: the compositor answered every change already, and
    // forgets whatever is left of this client when it disconnects.
    wl_display_flush(connection_->display());
}

// Handles what the compositor said since the last call, and waits until it
// has described its heads at least once.
bool WlrOutputDisplay::refresh() {
    return connection_->roundtrip() &&
           connection_->dispatchUntil([&] { return state_->described; });
}

namespace {

bool isSized(const Mode& mode) {
    return sized(mode);
}

} // namespace

std::optional<OutputModel> WlrOutputDisplay::read() {
    state_->readHeads.clear();
    state_->readModes.clear();
    if (!refresh())
        return std::nullopt;
    OutputModel model;
    model.rounding = LogicalRounding::down;
    for (const auto& head : state_->heads) {
        const WlOutput* shown = state_->outputOf(*head);
        Output output;
        output.name = head->name;
        output.lit = state_->lit(*head);
        if (output.lit) {
            const auto place = state_->placeOf(*head);
            output.x = place.x;
            output.y = place.y;
            if (shown && shown->logicalWidth > 0 && shown->logicalHeight > 0)
                output.layoutSize = LogicalSize{shown->logicalWidth, shown->logicalHeight};
        }
        // A head described as dark gives neither rotation nor scale: its
        // wl_output gives the rotation, and the scale is its mode's side over
        // the side xdg-output gives (exact for whole scales).
        if (head->enabled) {
            output.transform = head->transform;
            output.scale = wl_fixed_to_double(head->scale);
        } else if (shown) {
            output.transform = shown->transform;
            if (shown->size && shown->logicalWidth > 0)
                output.scale = static_cast<double>(output.transform % 2 ? shown->size->height
                                                                        : shown->size->width) /
                               shown->logicalWidth;
        }
        std::vector<Mode*> modes;
        for (const auto& mode : head->modes) {
            if (!isSized(*mode))
                continue;
            if (head->current == mode.get())
                output.mode = output.modes.size();
            output.modes.push_back(mode->listed);
            modes.push_back(mode.get());
        }
        output.takesAnySize = modes.empty();
        // The mode in effect as the head's wl_output shows it: the head's own
        // description may lag behind, or know no mode for a custom size.
        if (shown && shown->size) {
            output.currentSize = shown->size;
            output.currentRefreshMilliHz = shown->refreshMilliHz;
        } else if (head->current && isSized(*head->current)) {
            output.currentSize =
                ScreenSize{head->current->listed.width, head->current->listed.height};
            output.currentRefreshMilliHz = head->current->listed.refreshMilliHz;
        }
        model.outputs.push_back(std::move(output));
        state_->readHeads.push_back(head.get());
        state_->readModes.push_back(std::move(modes));
    }
    model.primary = state_->mainHead();
    state_->readModel = model;
    return model;
}

ApplyResult WlrOutputDisplay::apply(const OutputModel& planned) {
    if (!planned.primary || planned.outputs.size() != state_->readHeads.size() ||
        state_->readModel.outputs.size() != state_->readHeads.size())
        return ApplyResult::Refused;
    const std::size_t target = *planned.primary;

    std::optional<ApplyResult> result;
    zwlr_output_configuration_v1* configuration =
        zwlr_output_manager_v1_create_configuration(state_->manager, state_->serial);
    static constexpr zwlr_output_configuration_v1_listener configurationListener = {
        [](void* data, zwlr_output_configuration_v1*) {
            *static_cast<std::optional<ApplyResult>*>(data) = ApplyResult::Applied;
        },
        [](void* data, zwlr_output_configuration_v1*) {
            *static_cast<std::optional<ApplyResult>*>(data) = ApplyResult::Refused;
        },
        [](void* data, zwlr_output_configuration_v1*) {
            *static_cast<std::optional<ApplyResult>*>(data) = ApplyResult::Stale;
        }};
    zwlr_output_configuration_v1_add_listener(configuration, &configurationListener, &result);

    // Every head is part of the configuration: ours with the new size, the
    // others lit or dark as they are. Place, rotation and scale are sent as
    // the head describes them when it describes itself as lit; otherwise they
    // are left to the compositor, which keeps what is in effect, except for a
    // place the plan moved (wlroots keeps every output where it is told, gap
    // or not).
    std::vector<zwlr_output_configuration_head_v1*> configured;
    for (std::size_t i = 0; i < state_->readHeads.size(); ++i) {
        Head* head = state_->readHeads[i];
        const Output& wanted = planned.outputs[i];
        const Output& was = state_->readModel.outputs[i];
        if (!wanted.lit) {
            zwlr_output_configuration_v1_disable_head(configuration, head->proxy);
            continue;
        }
        auto* settings = zwlr_output_configuration_v1_enable_head(configuration, head->proxy);
        configured.push_back(settings);
        if (i == target) {
            if (wanted.mode && *wanted.mode < state_->readModes[i].size())
                zwlr_output_configuration_head_v1_set_mode(
                    settings, state_->readModes[i][*wanted.mode]->proxy);
            else if (wanted.currentSize)
                zwlr_output_configuration_head_v1_set_custom_mode(
                    settings, wanted.currentSize->width, wanted.currentSize->height, 0);
        } else if (head->current && isSized(*head->current)) {
            zwlr_output_configuration_head_v1_set_mode(settings, head->current->proxy);
        }
        if (wanted.x != was.x || wanted.y != was.y)
            zwlr_output_configuration_head_v1_set_position(settings, wanted.x, wanted.y);
        else if (head->enabled)
            zwlr_output_configuration_head_v1_set_position(settings, head->x, head->y);
        if (head->enabled) {
            zwlr_output_configuration_head_v1_set_transform(settings, head->transform);
            zwlr_output_configuration_head_v1_set_scale(settings, head->scale);
        }
    }
    zwlr_output_configuration_v1_apply(configuration);
    state_->readHeads.clear(); // the compositor may now finish heads
    state_->readModes.clear();
    const bool answered =
        connection_->sendChange() && connection_->dispatchUntil([&] { return result.has_value(); });
    if (answered)
        connection_->changeAnswered(*result == ApplyResult::Applied);
    for (auto* settings : configured)
        zwlr_output_configuration_head_v1_destroy(settings);
    zwlr_output_configuration_v1_destroy(configuration);
    return answered ? *result : ApplyResult::Refused;
}

} // namespace vorlane::resolution
