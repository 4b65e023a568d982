// A GDBus connection with one object and one name, run on its own main loop thread.
#include "testing/dbus_service.h"

#include <future>
#include <gio/gio.h>
#include <stdexcept>
#include <thread>
#include <vector>

namespace vorlane::testing {
namespace {

std::string errorText(const char* what, GError* error) {
    std::string text = std::string(what) + ": " + (error ? error->message : "unknown error");
    g_clear_error(&error);
    return text;
}

} // namespace

struct DBusService::State {
    std::string address;
    Definition definition;
    GMainContext* context = nullptr;
    GMainLoop* loop = nullptr;
    std::thread thread;

    static void onMethodCall(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                             const gchar* method, GVariant* parameters,
                             GDBusMethodInvocation* invocation, gpointer data) {
        auto* state = static_cast<State*>(data);
        GVariant* reply =
            state->definition.onCall ? state->definition.onCall(method, parameters) : nullptr;
        g_dbus_method_invocation_return_value(invocation, reply);
    }

    static GVariant* onGetProperty(GDBusConnection*, const gchar*, const gchar*,
                                   const gchar* interface, const gchar* property, GError** error,
                                   gpointer data) {
        auto* state = static_cast<State*>(data);
        GVariant* value = state->definition.onProperty
                              ? state->definition.onProperty(interface, property)
                              : nullptr;
        if (!value)
            g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_PROPERTY, "no property %s",
                        property);
        return value;
    }

    // The thread's whole life: connect, serve, take the name, run until quit.
    void run(std::promise<std::string>& started) {
        g_main_context_push_thread_default(context);
        GError* error = nullptr;
        std::string failure;
        GDBusConnection* connection = g_dbus_connection_new_for_address_sync(
            address.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &error);
        if (!connection)
            failure = errorText("cannot connect to the bus", error);

        GDBusNodeInfo* node = nullptr;
        std::vector<guint> registrations;
        if (failure.empty()) {
            node = g_dbus_node_info_new_for_xml(definition.introspection.c_str(), &error);
            if (!node)
                failure = errorText("bad introspection data", error);
        }
        static const GDBusInterfaceVTable vtable = {
            &State::onMethodCall, &State::onGetProperty, nullptr, {}};
        for (GDBusInterfaceInfo** i = node ? node->interfaces : nullptr; failure.empty() && *i;
             ++i) {
            const guint id = g_dbus_connection_register_object(
                connection, definition.objectPath.c_str(), *i, &vtable, this, nullptr, &error);
            if (id == 0)
                failure = errorText("cannot serve the object", error);
            else
                registrations.push_back(id);
        }
        if (failure.empty()) {
            // DBUS_NAME_FLAG_DO_NOT_QUEUE; the answer 1 means the name is ours.
            GVariant* reply = g_dbus_connection_call_sync(
                connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                "RequestName", g_variant_new("(su)", definition.busName.c_str(), 4u),
                G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 10000, nullptr, &error);
            guint32 answer = 0;
            if (reply) {
                g_variant_get(reply, "(u)", &answer);
                g_variant_unref(reply);
            }
            if (answer != 1)
                failure = reply ? definition.busName + " is taken"
                                : errorText("cannot take the name", error);
        }
        started.set_value(failure);
        if (failure.empty())
            g_main_loop_run(loop);

        for (const guint id : registrations)
            g_dbus_connection_unregister_object(connection, id);
        if (node)
            g_dbus_node_info_unref(node);
        if (connection) {
            g_dbus_connection_close_sync(connection, nullptr, nullptr);
            g_object_unref(connection);
        }
        g_main_context_pop_thread_default(context);
    }
};

DBusService::DBusService(const std::string& address, Definition definition)
    : state_(std::make_unique<State>()) {
    state_->address = address;
    state_->definition = std::move(definition);
    state_->context = g_main_context_new();
    state_->loop = g_main_loop_new(state_->context, FALSE);
    std::promise<std::string> started;
    auto result = started.get_future();
    state_->thread = std::thread([state = state_.get(), &started] { state->run(started); });
    const std::string failure = result.get();
    if (!failure.empty()) {
        state_->thread.join();
        g_main_loop_unref(state_->loop);
        g_main_context_unref(state_->context);
        throw std::runtime_error(failure);
    }
}

DBusService::~DBusService() {
    // Through the loop's own context, so that the quit cannot come before the loop runs.
    g_main_context_invoke(
        state_->context,
        [](gpointer loop) {
            g_main_loop_quit(static_cast<GMainLoop*>(loop));
            return gboolean(G_SOURCE_REMOVE);
        },
        state_->loop);
    state_->thread.join();
    g_main_loop_unref(state_->loop);
    g_main_context_unref(state_->context);
}

} // namespace vorlane::testing
