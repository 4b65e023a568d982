// org.gnome.Mutter.DisplayConfig through GDBus behind the display layer.
#include "resolution/displays/mutter_display.h"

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

int milliHz(double refresh) {
    return static_cast<int>(std::lround(refresh * 1000));
}

std::vector<OutputMode> modesOf(const Monitor& monitor) {
    std::vector<OutputMode> modes;
    for (const MonitorMode& m : monitor.modes)
        modes.push_back({m.width, m.height, milliHz(m.refresh), false, m.scales, m.preferredScale});
    return modes;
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

std::optional<OutputModel> MutterDisplay::read() {
    if (!refresh())
        return std::nullopt;
    OutputModel model;
    model.rounding = LogicalRounding::nearest;
    model.layoutScaled = state_->layoutMode == logicalLayoutMode;
    for (const LogicalMonitor& lm : state_->logicalMonitors) {
        Output output;
        output.lit = true;
        output.x = lm.x;
        output.y = lm.y;
        output.transform = static_cast<int>(lm.transform);
        output.scale = lm.scale;
        if (const Monitor* first =
                lm.connectors.empty() ? nullptr : state_->monitor(lm.connectors.front())) {
            output.name = first->connector;
            output.modes = modesOf(*first);
            for (std::size_t i = 0; i < first->modes.size(); ++i) {
                if (!first->modes[i].current)
                    continue;
                output.mode = i;
                output.currentSize = ScreenSize{first->modes[i].width, first->modes[i].height};
                output.currentRefreshMilliHz = milliHz(first->modes[i].refresh);
            }
        }
        for (std::size_t j = 1; j < lm.connectors.size(); ++j) {
            const Monitor* mirrored = state_->monitor(lm.connectors[j]);
            if (!mirrored)
                continue; // the writer refuses such a layout
            Mirror mirror;
            mirror.modes = modesOf(*mirrored);
            for (std::size_t k = 0; k < mirrored->modes.size(); ++k) {
                if (mirrored->modes[k].current) {
                    mirror.mode = k;
                    mirror.currentRefreshMilliHz = milliHz(mirrored->modes[k].refresh);
                }
            }
            output.mirrors.push_back(std::move(mirror));
        }
        if (lm.primary && !model.primary)
            model.primary = model.outputs.size();
        model.outputs.push_back(std::move(output));
    }
    if (!model.outputs.empty() && !model.primary)
        model.primary = 0;
    if (model.outputs.empty() && !state_->monitors.empty()) {
        // No monitor lit: the first one's modes, which no change can reach.
        Output dark;
        dark.name = state_->monitors.front().connector;
        dark.modes = modesOf(state_->monitors.front());
        model.outputs.push_back(std::move(dark));
        model.primary = 0;
    }
    return model;
}

ApplyResult MutterDisplay::apply(const OutputModel& planned) {
    const std::vector<LogicalMonitor>& logical = state_->logicalMonitors;
    const Output* primary = planned.primaryOutput();
    if (!primary || !primary->mode || !primary->currentSize ||
        planned.outputs.size() != logical.size())
        return ApplyResult::Refused;
    const std::size_t primaryIndex = *planned.primary;

    // The mode of every monitor: the planned ones on the primary logical
    // monitor's, the one in effect everywhere else.
    std::vector<std::vector<const MonitorMode*>> modes(logical.size());
    for (std::size_t i = 0; i < logical.size(); ++i) {
        for (std::size_t j = 0; j < logical[i].connectors.size(); ++j) {
            const Monitor* monitor = state_->monitor(logical[i].connectors[j]);
            if (!monitor)
                return ApplyResult::Refused;
            const MonitorMode* mode = monitor->currentMode();
            if (i == primaryIndex) {
                const auto index = j == 0                            ? primary->mode
                                   : j - 1 < primary->mirrors.size() ? primary->mirrors[j - 1].mode
                                                                     : std::nullopt;
                mode = index && *index < monitor->modes.size() ? &monitor->modes[*index] : nullptr;
            }
            if (!mode)
                return ApplyResult::Refused;
            modes[i].push_back(mode);
        }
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
        g_variant_builder_add(&layout, "(iidub@a(ssa{sv}))", planned.outputs[i].x,
                              planned.outputs[i].y,
                              i == primaryIndex ? planned.outputs[i].scale : lm.scale, lm.transform,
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
        return ApplyResult::Applied;
    // No answer in time: mutter had the layout and may still apply it.
    return g_error_matches(error, G_IO_ERROR, G_IO_ERROR_TIMED_OUT) ? ApplyResult::Unanswered
                                                                    : ApplyResult::Refused;
}

} // namespace vorlane::resolution
