// zwlr_output_manager_v1 behind the display layer, with wl_output for the size in effect.
#include "resolution/displays/wlr_output_display.h"

#include "resolution/displays/protocols/wlr-output-management-unstable-v1-client.h"
#include "resolution/displays/protocols/xdg-output-unstable-v1-client.h"
#include "resolution/rules/mode_choice.h"
#include "resolution/rules/output_layout.h"

#include <algorithm>
#include <string>
#include <wayland-client.h>

namespace vorlane::resolution {
namespace {

struct Head;

struct Mode {
    zwlr_output_mode_v1* proxy = nullptr;
    Head* head = nullptr;
    ListedMode listed;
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
struct Output {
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

void ignore() {}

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
void headText(void*, zwlr_output_head_v1*, const char*) {
    ignore();
}
void headPhysicalSize(void*, zwlr_output_head_v1*, std::int32_t, std::int32_t) {
    ignore();
}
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
    static_cast<Output*>(data)->transform = transform;
}
void outputMode(void* data, wl_output*, std::uint32_t flags, std::int32_t width,
                std::int32_t height, std::int32_t refresh) {
    if (!(flags & WL_OUTPUT_MODE_CURRENT))
        return;
    auto* output = static_cast<Output*>(data);
    output->size = ScreenSize{width, height};
    output->refreshMilliHz = refresh;
}
void outputDone(void*, wl_output*) {
    ignore();
}
void outputScale(void*, wl_output*, std::int32_t) {
    ignore();
}
void outputName(void* data, wl_output*, const char* name) {
    static_cast<Output*>(data)->name = name;
}
void outputDescription(void*, wl_output*, const char*) {
    ignore();
}
constexpr wl_output_listener outputListener = {outputGeometry, outputMode, outputDone,
                                               outputScale,    outputName, outputDescription};

// zxdg_output_v1: the output's place in the layout, and its name where
// wl_output has none yet
void xdgPosition(void* data, zxdg_output_v1*, std::int32_t x, std::int32_t y) {
    auto* output = static_cast<Output*>(data);
    output->x = x;
    output->y = y;
}
void xdgSize(void* data, zxdg_output_v1*, std::int32_t width, std::int32_t height) {
    auto* output = static_cast<Output*>(data);
    output->logicalWidth = width;
    output->logicalHeight = height;
}
void xdgDone(void*, zxdg_output_v1*) {
    ignore();
}
void xdgName(void* data, zxdg_output_v1*, const char* name) {
    auto* output = static_cast<Output*>(data);
    if (output->name.empty())
        output->name = name;
}
void xdgDescription(void*, zxdg_output_v1*, const char*) {
    ignore();
}
constexpr zxdg_output_v1_listener xdgOutputListener = {xdgPosition, xdgSize, xdgDone, xdgName,
                                                       xdgDescription};

} // namespace

struct WlrOutputDisplay::State {
    zwlr_output_manager_v1* manager = nullptr;
    zxdg_output_manager_v1* xdgManager = nullptr;
    std::uint32_t serial = 0;
    bool described = false; // a first `done` came
    std::vector<std::unique_ptr<Head>> heads;
    std::vector<std::unique_ptr<Output>> outputs;

    const Output* outputOf(const Head& head) const {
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
        const Output* output = outputOf(head);
        return output && output->size;
    }

    // Where a lit head is in the layout: as it says, or as its xdg-output
    // says when it describes itself as dark.
    std::pair<int, int> place(const Head& head) const {
        if (head.enabled)
            return {head.y, head.x};
        const Output* output = outputOf(head);
        return output ? std::pair{output->y, output->x} : std::pair{0, 0};
    }

    // A lit head's place and size in the layout, in logical pixels: its size
    // as xdg-output gives it, else its mode turned and over its scale as
    // wlroots does it. Nothing when neither says.
    std::optional<OutputRect> rect(const Head& head) const {
        const Output* output = outputOf(head);
        if (!head.enabled && !output)
            return std::nullopt;
        const auto [y, x] = place(head);
        if (output && output->logicalWidth > 0 && output->logicalHeight > 0)
            return OutputRect{x, y, output->logicalWidth, output->logicalHeight};
        if (!head.enabled || !head.current || head.current->listed.width <= 0)
            return std::nullopt;
        const LogicalSize size =
            logicalSize(head, head.current->listed.width, head.current->listed.height);
        return OutputRect{x, y, size.width, size.height};
    }

    // What a lit head at that mode would take in the layout, turned and
    // scaled as it is now. A head described as dark gives neither rotation
    // nor scale: its wl_output gives the rotation, and the scale is its
    // mode's side over the side xdg-output gives (exact for whole scales).
    LogicalSize logicalSize(const Head& head, int modeWidth, int modeHeight) const {
        if (head.enabled)
            return logicalSizeOf(modeWidth, modeHeight, head.transform % 2 == 1,
                                 wl_fixed_to_double(head.scale), LogicalRounding::down);
        const Output* output = outputOf(head);
        if (!output)
            return logicalSizeOf(modeWidth, modeHeight, false, 1, LogicalRounding::down);
        const bool quarterTurn = output->transform % 2 == 1;
        double scale = 1;
        if (output->size && output->logicalWidth > 0)
            scale = static_cast<double>(quarterTurn ? output->size->height : output->size->width) /
                    output->logicalWidth;
        return logicalSizeOf(modeWidth, modeHeight, quarterTurn, scale, LogicalRounding::down);
    }

    // The lit head at the top left of the layout (the topmost, then the
    // leftmost), else the first head.
    Head* mainHead() const {
        Head* chosen = nullptr;
        for (const auto& head : heads) {
            if (lit(*head) && (!chosen || place(*head) < place(*chosen)))
                chosen = head.get();
        }
        return chosen ? chosen : heads.empty() ? nullptr : heads.front().get();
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
void managerFinished(void*, zwlr_output_manager_v1*) {
    ignore();
}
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
        auto output = std::make_unique<Output>();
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
    connection_->roundtrip();
}

// Handles what the compositor said since the last call, and waits until it
// has described its heads at least once.
bool WlrOutputDisplay::refresh() {
    return connection_->roundtrip() &&
           connection_->dispatchUntil([&] { return state_->described; });
}

namespace {

// The modes of a head that have a size, in the order it lists them.
std::vector<Mode*> sizedModes(const Head& head) {
    std::vector<Mode*> modes;
    for (const auto& mode : head.modes) {
        if (sized(*mode))
            modes.push_back(mode.get());
    }
    return modes;
}

} // namespace

std::optional<DisplayMode> WlrOutputDisplay::mode(int index) {
    if (index == 0) {
        // Read afresh: a new catalogue sees the modes offered now.
        modes_.clear();
        if (!refresh())
            return std::nullopt;
        if (const Head* head = state_->mainHead()) {
            const auto listed = sizedModes(*head);
            for (const Mode* mode : listed)
                modes_.push_back({mode->listed.width, mode->listed.height, compositorDepth});
            if (listed.empty()) {
                for (const ScreenSize& size : anySizeCatalogue(currentSize()))
                    modes_.push_back({size.width, size.height, compositorDepth});
            }
        }
    }
    return modeAt(modes_, index);
}

// The mode in effect as the head's wl_output shows it: the head's own
// description may lag behind, or know no mode for a custom size.
std::optional<ScreenSize> WlrOutputDisplay::currentSize() {
    const Head* head = state_->mainHead();
    if (!head || !state_->lit(*head))
        return std::nullopt;
    if (const Output* output = state_->outputOf(*head); output && output->size)
        return output->size;
    if (head->current && sized(*head->current))
        return ScreenSize{head->current->listed.width, head->current->listed.height};
    return std::nullopt;
}

std::optional<int> WlrOutputDisplay::fixedDepth() {
    return compositorDepth;
}

void WlrOutputDisplay::change(const DisplayMode& wanted) {
    lastChange_ = ChangeOutcome::Refused;
    if (wanted.bits != compositorDepth || wanted.width <= 0 || wanted.height <= 0)
        return;
    // A configuration is cancelled when the heads changed meanwhile: try again
    // with what the compositor says now.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (!refresh())
            return;
        switch (applyOnce(wanted)) {
        case Applied::Succeeded:
            lastChange_ = ChangeOutcome::Accepted;
            return;
        case Applied::Failed:
            return;
        case Applied::Cancelled:
            break;
        }
    }
}

WlrOutputDisplay::Applied WlrOutputDisplay::applyOnce(const DisplayMode& wanted) {
    Head* target = state_->mainHead();
    if (!target)
        return Applied::Failed;
    Mode* chosen = nullptr;
    if (const auto modes = sizedModes(*target); !modes.empty()) {
        std::vector<ListedMode> listed;
        for (const Mode* mode : modes)
            listed.push_back(mode->listed);
        int currentRefresh = target->current ? target->current->listed.refreshMilliHz : 0;
        if (const Output* output = state_->outputOf(*target); output && output->size)
            currentRefresh = output->refreshMilliHz;
        const auto index = chooseMode(listed, wanted.width, wanted.height, currentRefresh);
        if (!index)
            return Applied::Failed;
        chosen = modes[*index];
    }

    std::optional<Applied> result;
    zwlr_output_configuration_v1* configuration =
        zwlr_output_manager_v1_create_configuration(state_->manager, state_->serial);
    static constexpr zwlr_output_configuration_v1_listener configurationListener = {
        [](void* data, zwlr_output_configuration_v1*) {
            *static_cast<std::optional<Applied>*>(data) = Applied::Succeeded;
        },
        [](void* data, zwlr_output_configuration_v1*) {
            *static_cast<std::optional<Applied>*>(data) = Applied::Failed;
        },
        [](void* data, zwlr_output_configuration_v1*) {
            *static_cast<std::optional<Applied>*>(data) = Applied::Cancelled;
        }};
    zwlr_output_configuration_v1_add_listener(configuration, &configurationListener, &result);

    // The lit heads beside our right or bottom edge move with it, as on X11:
    // wlroots keeps every output where it is told, gap or not.
    struct Moved {
        const Head* head;
        int x; // its new place
        int y;
    };
    std::vector<Moved> moves;
    if (const auto before = state_->rect(*target)) {
        const LogicalSize after =
            chosen ? state_->logicalSize(*target, chosen->listed.width, chosen->listed.height)
                   : state_->logicalSize(*target, wanted.width, wanted.height);
        std::vector<const Head*> heads;
        std::vector<OutputRect> others;
        for (const auto& head : state_->heads) {
            if (head.get() == target || !state_->lit(*head))
                continue;
            if (const auto rect = state_->rect(*head)) {
                heads.push_back(head.get());
                others.push_back(*rect);
            }
        }
        const auto followed = followPrimaryEdges(*before, after.width, after.height, others);
        for (std::size_t i = 0; i < followed.size(); ++i) {
            if (followed[i] != others[i])
                moves.push_back({heads[i], followed[i].x, followed[i].y});
        }
    }
    const auto moveOf = [&](const Head& head) -> const Moved* {
        const auto m = std::find_if(moves.begin(), moves.end(),
                                    [&](const Moved& move) { return move.head == &head; });
        return m == moves.end() ? nullptr : &*m;
    };

    // Every head is part of the configuration: ours with the new size, the
    // others lit or dark as they are. Place, rotation and scale are sent as
    // the head describes them when it describes itself as lit; otherwise they
    // are left to the compositor, which keeps what is in effect, except for a
    // place that follows our edge.
    std::vector<zwlr_output_configuration_head_v1*> configured;
    for (const auto& head : state_->heads) {
        if (head.get() != target && !state_->lit(*head)) {
            zwlr_output_configuration_v1_disable_head(configuration, head->proxy);
            continue;
        }
        auto* settings = zwlr_output_configuration_v1_enable_head(configuration, head->proxy);
        configured.push_back(settings);
        if (head.get() == target) {
            if (chosen)
                zwlr_output_configuration_head_v1_set_mode(settings, chosen->proxy);
            else
                zwlr_output_configuration_head_v1_set_custom_mode(settings, wanted.width,
                                                                  wanted.height, 0);
        } else if (head->current && sized(*head->current)) {
            zwlr_output_configuration_head_v1_set_mode(settings, head->current->proxy);
        }
        if (const Moved* move = moveOf(*head))
            zwlr_output_configuration_head_v1_set_position(settings, move->x, move->y);
        else if (head->enabled)
            zwlr_output_configuration_head_v1_set_position(settings, head->x, head->y);
        if (head->enabled) {
            zwlr_output_configuration_head_v1_set_transform(settings, head->transform);
            zwlr_output_configuration_head_v1_set_scale(settings, head->scale);
        }
    }
    zwlr_output_configuration_v1_apply(configuration);
    const bool answered = connection_->dispatchUntil([&] { return result.has_value(); });
    for (auto* settings : configured)
        zwlr_output_configuration_head_v1_destroy(settings);
    zwlr_output_configuration_v1_destroy(configuration);
    return answered ? *result : Applied::Failed;
}

} // namespace vorlane::resolution
