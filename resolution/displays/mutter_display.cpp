// org.gnome.Mutter.DisplayConfig through GDBus behind the display layer.
#include "resolution/displays/mutter_display.h"

#include "resolution/rules/mode_choice.h"
#include "resolution/rules/output_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <gio/gio.h>
#include <limits>
#include <string>
#include <sys/stat.h>

namespace vorlane::resolution {
namespace {

constexpr const char* service = "org.gnome.Mutter.DisplayConfig";
constexpr const char* objectPath = "/org/gnome/Mutter/DisplayConfig";
constexpr int callTimeoutMs = 10000;
constexpr guint temporaryMethod = 1;     // applied now, never stored
constexpr guint32 logicalLayoutMode = 1; // places in logical pixels: sizes over the scale

struct VariantDeleter {
    void operator()(GVariant* v) const { g_variant_unref(v); }
};
using Variant = std::unique_ptr<GVariant, VariantDeleter>;

struct ErrorDeleter {
    void operator()(GError* e) const { g_error_free(e); }
};

struct MonitorMode {
    std::string id;
    int width = 0;
    int height = 0;
    double refresh = 0;
    double preferredScale = 1;
    std::vector<double> scales;
    bool current = false;
};

struct Monitor {
    std::string connector;
    std::string vendor;
    std::string product;
    std::string serial;
    std::vector<MonitorMode> modes;

    const MonitorMode* currentMode() const {
        for (const MonitorMode& mode : modes) {
            if (mode.current)
                return &mode;
        }
        return nullptr;
    }
};

struct LogicalMonitor {
    int x = 0;
    int y = 0;
    double scale = 1;
    guint32 transform = 0;
    bool primary = false;
    std::vector<std::string> connectors;
};

bool flag(GVariant* properties, const char* name) {
    gboolean value = FALSE;
    return g_variant_lookup(properties, name, "b", &value) && value;
}

std::string text(GVariant* tuple, gsize index) {
    Variant child(g_variant_get_child_value(tuple, index));
    return g_variant_get_string(child.get(), nullptr);
}

} // namespace

struct MutterDisplay::State {
    guint32 serial = 0;
    guint32 layoutMode = 2; // physical, as mutter has it when it names none
    std::vector<Monitor> monitors;
    std::vector<LogicalMonitor> logicalMonitors;

    const Monitor* monitor(const std::string& connector) const {
        for (const Monitor& m : monitors) {
            if (m.connector == connector)
                return &m;
        }
        return nullptr;
    }

    // The primary logical monitor, else the first one.
    const LogicalMonitor* primary() const {
        for (const LogicalMonitor& lm : logicalMonitors) {
            if (lm.primary)
                return &lm;
        }
        return logicalMonitors.empty() ? nullptr : &logicalMonitors.front();
    }

    const Monitor* mainMonitor() const {
        if (const LogicalMonitor* lm = primary(); lm && !lm->connectors.empty())
            return monitor(lm->connectors.front());
        return monitors.empty() ? nullptr : &monitors.front();
    }
};

namespace {

// Reads GetCurrentState's answer:
// (u a((ssss)a(siiddada{sv})a{sv}) a(iiduba(ssss)a{sv}) a{sv}).
MutterDisplay::State parseState(GVariant* reply) {
    MutterDisplay::State state;
    Variant serial(g_variant_get_child_value(reply, 0));
    state.serial = g_variant_get_uint32(serial.get());

    Variant monitors(g_variant_get_child_value(reply, 1));
    for (gsize i = 0; i < g_variant_n_children(monitors.get()); ++i) {
        Variant entry(g_variant_get_child_value(monitors.get(), i));
        // (connector, vendor, product, serial)
        Variant identity(g_variant_get_child_value(entry.get(), 0));
        Monitor monitor{text(identity.get(), 0),
                        text(identity.get(), 1),
                        text(identity.get(), 2),
                        text(identity.get(), 3),
                        {}};
        Variant modes(g_variant_get_child_value(entry.get(), 1));
        for (gsize j = 0; j < g_variant_n_children(modes.get()); ++j) {
            Variant m(g_variant_get_child_value(modes.get(), j));
            const gchar* id = nullptr;
            gint32 width = 0, height = 0;
            gdouble refresh = 0, preferredScale = 1;
            GVariant* scales = nullptr;
            GVariant* properties = nullptr;
            g_variant_get(m.get(), "(&siidd@ad@a{sv})", &id, &width, &height, &refresh,
                          &preferredScale, &scales, &properties);
            Variant ownScales(scales), ownProperties(properties);
            MonitorMode mode{id, width, height, refresh, preferredScale, {}, false};
            gsize count = 0;
            const gdouble* values = static_cast<const gdouble*>(
                g_variant_get_fixed_array(scales, &count, sizeof(gdouble)));
            mode.scales.assign(values, values + count);
            mode.current = flag(properties, "is-current");
            monitor.modes.push_back(std::move(mode));
        }
        state.monitors.push_back(std::move(monitor));
    }

    Variant logical(g_variant_get_child_value(reply, 2));
    for (gsize i = 0; i < g_variant_n_children(logical.get()); ++i) {
        Variant entry(g_variant_get_child_value(logical.get(), i));
        LogicalMonitor lm;
        gboolean primary = FALSE;
        GVariant* identities = nullptr;
        GVariant* properties = nullptr;
        g_variant_get(entry.get(), "(iidub@a(ssss)@a{sv})", &lm.x, &lm.y, &lm.scale, &lm.transform,
                      &primary, &identities, &properties);
        Variant ownIdentities(identities), ownProperties(properties);
        lm.primary = primary;
        for (gsize j = 0; j < g_variant_n_children(identities); ++j) {
            Variant identity(g_variant_get_child_value(identities, j));
            lm.connectors.push_back(text(identity.get(), 0));
        }
        state.logicalMonitors.push_back(std::move(lm));
    }

    Variant properties(g_variant_get_child_value(reply, 3));
    g_variant_lookup(properties.get(), "layout-mode", "u", &state.layoutMode);
    return state;
}

std::optional<MutterDisplay::State> currentState(GDBusConnection* bus, const std::string& owner) {
    GError* error = nullptr;
    Variant reply(g_dbus_connection_call_sync(
        bus, owner.c_str(), objectPath, service, "GetCurrentState", nullptr,
        G_VARIANT_TYPE("(ua((ssss)a(siiddada{sv})a{sv})a(iiduba(ssss)a{sv})a{sv})"),
        G_DBUS_CALL_FLAGS_NO_AUTO_START, callTimeoutMs, nullptr, &error));
    std::unique_ptr<GError, ErrorDeleter> ownError(error);
    if (!reply)
        return std::nullopt;
    return parseState(reply.get());
}

// A call to the bus daemon itself, answered by one value of `replyType`.
Variant busDaemonCall(GDBusConnection* bus, const char* method, GVariant* parameters,
                      const char* replyType) {
    GError* error = nullptr;
    Variant reply(g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", method,
        parameters, G_VARIANT_TYPE(replyType), G_DBUS_CALL_FLAGS_NO_AUTO_START, callTimeoutMs,
        nullptr, &error));
    std::unique_ptr<GError, ErrorDeleter> ownError(error);
    if (!reply)
        return nullptr;
    return Variant(g_variant_get_child_value(reply.get(), 0));
}

// The unique name that owns the service now; nothing when none does.
std::optional<std::string> serviceOwner(GDBusConnection* bus) {
    Variant owner = busDaemonCall(bus, "GetNameOwner", g_variant_new("(s)", service), "(s)");
    if (!owner)
        return std::nullopt;
    return std::string(g_variant_get_string(owner.get(), nullptr));
}

// The process id of a connection, as the bus daemon learnt it.
std::optional<pid_t> processOf(GDBusConnection* bus, const std::string& uniqueName) {
    Variant pid = busDaemonCall(bus, "GetConnectionUnixProcessID",
                                g_variant_new("(s)", uniqueName.c_str()), "(u)");
    if (!pid)
        return std::nullopt;
    const guint32 value = g_variant_get_uint32(pid.get());
    if (value == 0 || value > static_cast<guint32>(std::numeric_limits<pid_t>::max()))
        return std::nullopt;
    return static_cast<pid_t>(value);
}

// The session bus named by DBUS_SESSION_BUS_ADDRESS, else the one at
// $XDG_RUNTIME_DIR/bus; never one started for this program.
GDBusConnection* sessionBus() {
    std::string address;
    if (const char* named = std::getenv("DBUS_SESSION_BUS_ADDRESS")) {
        address = named;
    } else if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        const std::string socket = std::string(runtime) + "/bus";
        struct stat info {};
        if (stat(socket.c_str(), &info) == 0 && S_ISSOCK(info.st_mode)) {
            gchar* escaped = g_dbus_address_escape_value(socket.c_str());
            address = std::string("unix:path=") + escaped;
            g_free(escaped);
        }
    }
    if (address.empty() || !g_dbus_is_supported_address(address.c_str(), nullptr))
        return nullptr;
    GError* error = nullptr;
    GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    std::unique_ptr<GError, ErrorDeleter> ownError(error);
    return bus;
}

bool supportsScale(const MonitorMode& mode, double scale) {
    return std::any_of(mode.scales.begin(), mode.scales.end(),
                       [&](double s) { return std::abs(s - scale) < 1e-6; });
}

// The mode of that size the monitor lists: at the refresh rate in effect
// when offered, else the highest.
const MonitorMode* modeOfSize(const Monitor& monitor, int width, int height) {
    std::vector<ListedMode> listed;
    for (const MonitorMode& m : monitor.modes)
        listed.push_back(
            {m.width, m.height, static_cast<int>(std::lround(m.refresh * 1000)), false});
    const MonitorMode* current = monitor.currentMode();
    const int currentRefresh = current ? static_cast<int>(std::lround(current->refresh * 1000)) : 0;
    const auto index = chooseMode(listed, width, height, currentRefresh);
    return index ? &monitor.modes[*index] : nullptr;
}

// Where a logical monitor lies in mutter's layout with its first monitor at
// that mode: turned a quarter, it is as wide as the mode is high; in the
// logical layout mode its size is the mode's over its scale.
OutputRect placeOf(const LogicalMonitor& lm, const MonitorMode& mode, double scale,
                   guint32 layoutMode) {
    const LogicalSize size =
        logicalSizeOf(mode.width, mode.height, lm.transform % 2 == 1,
                      layoutMode == logicalLayoutMode ? scale : 1, LogicalRounding::nearest);
    return {lm.x, lm.y, size.width, size.height};
}

// Whether the owner of the service is the compositor itself: both process
// ids known, and the same. Any program may take that name on a bus, and the
// session bus need not be the compositor's.
bool ownerIsCompositor(std::optional<pid_t> compositor, std::optional<pid_t> owner) {
    return compositor && owner && *compositor > 0 && *compositor == *owner;
}

} // namespace

std::unique_ptr<MutterDisplay> MutterDisplay::open(std::optional<pid_t> compositor) {
    GDBusConnection* bus = sessionBus();
    if (!bus)
        return nullptr;
    std::optional<State> state;
    const auto owner = serviceOwner(bus);
    if (owner && ownerIsCompositor(compositor, processOf(bus, *owner)))
        state = currentState(bus, *owner);
    if (!state) {
        g_dbus_connection_close_sync(bus, nullptr, nullptr);
        g_object_unref(bus);
        return nullptr;
    }
    return std::unique_ptr<MutterDisplay>(
        new MutterDisplay(bus, *owner, std::make_unique<State>(std::move(*state))));
}

MutterDisplay::MutterDisplay(GDBusConnection* bus, std::string owner, std::unique_ptr<State> state)
    : bus_(bus), owner_(std::move(owner)), state_(std::move(state)) {}

MutterDisplay::~MutterDisplay() {
    g_dbus_connection_close_sync(bus_, nullptr, nullptr);
    g_object_unref(bus_);
}

bool MutterDisplay::refresh() {
    auto state = currentState(bus_, owner_);
    if (!state)
        return false;
    *state_ = std::move(*state);
    return true;
}

std::optional<DisplayMode> MutterDisplay::mode(int index) {
    if (index == 0) {
        // Read afresh: a new catalogue sees the modes offered now.
        modes_.clear();
        if (!refresh())
            return std::nullopt;
        if (const Monitor* monitor = state_->mainMonitor()) {
            for (const MonitorMode& m : monitor->modes)
                modes_.push_back({m.width, m.height, compositorDepth});
        }
    }
    return modeAt(modes_, index);
}

std::optional<ScreenSize> MutterDisplay::currentSize() {
    if (!refresh())
        return std::nullopt;
    const Monitor* monitor = state_->mainMonitor();
    const MonitorMode* current = monitor ? monitor->currentMode() : nullptr;
    if (!current || !state_->primary())
        return std::nullopt;
    return ScreenSize{current->width, current->height};
}

std::optional<int> MutterDisplay::fixedDepth() {
    return compositorDepth;
}

void MutterDisplay::change(const DisplayMode& wanted) {
    lastChange_ = ChangeOutcome::Refused;
    if (wanted.bits != compositorDepth || !refresh())
        return;
    const LogicalMonitor* primary = state_->primary();
    if (!primary)
        return;
    const std::vector<LogicalMonitor>& logical = state_->logicalMonitors;
    const std::size_t primaryIndex = static_cast<std::size_t>(primary - logical.data());

    // The mode of every monitor: the wanted size on the primary logical
    // monitor, the one in effect everywhere else.
    std::vector<std::vector<const MonitorMode*>> modes(logical.size());
    double primaryScale = primary->scale;
    for (std::size_t i = 0; i < logical.size(); ++i) {
        for (const std::string& connector : logical[i].connectors) {
            const Monitor* monitor = state_->monitor(connector);
            const MonitorMode* mode = monitor ? monitor->currentMode() : nullptr;
            if (i == primaryIndex && monitor) {
                mode = modeOfSize(*monitor, wanted.width, wanted.height);
                if (!mode)
                    return;
                // The scale stays where the new mode supports it.
                if (connector == logical[i].connectors.front() &&
                    !supportsScale(*mode, primary->scale))
                    primaryScale = mode->preferredScale;
            }
            if (!mode)
                return;
            modes[i].push_back(mode);
        }
    }

    // mutter takes no gap between logical monitors: those beside the
    // primary's right or bottom edge move with it, as on X11.
    std::vector<std::pair<int, int>> places;
    for (const LogicalMonitor& lm : logical)
        places.push_back({lm.x, lm.y});
    const Monitor* primaryMonitor =
        primary->connectors.empty() ? nullptr : state_->monitor(primary->connectors.front());
    const MonitorMode* primaryBefore = primaryMonitor ? primaryMonitor->currentMode() : nullptr;
    if (primaryBefore && !modes[primaryIndex].empty()) {
        const OutputRect before =
            placeOf(*primary, *primaryBefore, primary->scale, state_->layoutMode);
        const OutputRect after =
            placeOf(*primary, *modes[primaryIndex].front(), primaryScale, state_->layoutMode);
        std::vector<OutputRect> others;
        std::vector<std::size_t> othersIndex;
        for (std::size_t i = 0; i < logical.size(); ++i) {
            if (i == primaryIndex || modes[i].empty())
                continue;
            others.push_back(
                placeOf(logical[i], *modes[i].front(), logical[i].scale, state_->layoutMode));
            othersIndex.push_back(i);
        }
        others = followPrimaryEdges(before, after.width, after.height, std::move(others));
        for (std::size_t k = 0; k < others.size(); ++k)
            places[othersIndex[k]] = {others[k].x, others[k].y};
    }

    GVariantBuilder layout;
    g_variant_builder_init(&layout, G_VARIANT_TYPE("a(iiduba(ssa{sv}))"));
    for (std::size_t i = 0; i < logical.size(); ++i) {
        const LogicalMonitor& lm = logical[i];
        GVariantBuilder monitors;
        g_variant_builder_init(&monitors, G_VARIANT_TYPE("a(ssa{sv})"));
        for (std::size_t j = 0; j < lm.connectors.size(); ++j)
            g_variant_builder_add(&monitors, "(ss@a{sv})", lm.connectors[j].c_str(),
                                  modes[i][j]->id.c_str(),
                                  g_variant_new_array(G_VARIANT_TYPE("{sv}"), nullptr, 0));
        g_variant_builder_add(&layout, "(iidub@a(ssa{sv}))", places[i].first, places[i].second,
                              i == primaryIndex ? primaryScale : lm.scale, lm.transform,
                              static_cast<gboolean>(lm.primary), g_variant_builder_end(&monitors));
    }

    GError* error = nullptr;
    Variant reply(g_dbus_connection_call_sync(
        bus_, owner_.c_str(), objectPath, service, "ApplyMonitorsConfig",
        g_variant_new("(uu@a(iiduba(ssa{sv}))@a{sv})", state_->serial, temporaryMethod,
                      g_variant_builder_end(&layout),
                      g_variant_new_array(G_VARIANT_TYPE("{sv}"), nullptr, 0)),
        nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START, callTimeoutMs, nullptr, &error));
    std::unique_ptr<GError, ErrorDeleter> ownError(error);
    if (reply)
        lastChange_ = ChangeOutcome::Accepted;
}

} // namespace vorlane::resolution
