// The recording notification service: a GDBus object served from its own main loop thread.
#include "testing/notification_server.h"

#include <condition_variable>
#include <future>
#include <gio/gio.h>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace vorlane::testing {

namespace {

const char* const kName = "org.freedesktop.Notifications";
const char* const kPath = "/org/freedesktop/Notifications";

const char* const kIntrospection = R"(<node>
  <interface name="org.freedesktop.Notifications">
    <method name="Notify">
      <arg type="s" name="app_name" direction="in"/>
      <arg type="u" name="replaces_id" direction="in"/>
      <arg type="s" name="app_icon" direction="in"/>
      <arg type="s" name="summary" direction="in"/>
      <arg type="s" name="body" direction="in"/>
      <arg type="as" name="actions" direction="in"/>
      <arg type="a{sv}" name="hints" direction="in"/>
      <arg type="i" name="expire_timeout" direction="in"/>
      <arg type="u" name="id" direction="out"/>
    </method>
    <method name="CloseNotification">
      <arg type="u" name="id" direction="in"/>
    </method>
    <method name="GetCapabilities">
      <arg type="as" name="capabilities" direction="out"/>
    </method>
    <method name="GetServerInformation">
      <arg type="s" name="name" direction="out"/>
      <arg type="s" name="vendor" direction="out"/>
      <arg type="s" name="version" direction="out"/>
      <arg type="s" name="spec_version" direction="out"/>
    </method>
    <signal name="NotificationClosed">
      <arg type="u" name="id"/>
      <arg type="u" name="reason"/>
    </signal>
    <signal name="ActionInvoked">
      <arg type="u" name="id"/>
      <arg type="s" name="action_key"/>
    </signal>
  </interface>
</node>)";

std::string errorText(const char* what, GError* error) {
    std::string text = std::string(what) + ": " + (error ? error->message : "unknown error");
    g_clear_error(&error);
    return text;
}

} // namespace

struct NotificationServer::State {
    std::string address;
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    std::vector<Notification> received;
    guint32 lastId = 0;

    GMainContext* context = nullptr;
    GMainLoop* loop = nullptr;
    std::thread thread;

    static void onMethodCall(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                             const gchar* method, GVariant* parameters,
                             GDBusMethodInvocation* invocation, gpointer data) {
        auto* state = static_cast<State*>(data);
        const std::string name = method;
        if (name == "Notify") {
            const gchar *app = nullptr, *icon = nullptr, *summary = nullptr, *body = nullptr;
            guint32 replaces = 0;
            g_variant_get(parameters, "(&su&s&s&sasa{sv}i)", &app, &replaces, &icon, &summary,
                          &body, nullptr, nullptr, nullptr);
            guint32 id = 0;
            {
                std::lock_guard lock(state->mutex);
                state->received.push_back({app, icon, summary, body});
                id = ++state->lastId;
            }
            state->changed.notify_all();
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", id));
        } else if (name == "GetCapabilities") {
            const gchar* capabilities[] = {"body", nullptr};
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(^as)", capabilities));
        } else if (name == "GetServerInformation") {
            g_dbus_method_invocation_return_value(
                invocation, g_variant_new("(ssss)", "recorder", "vorlane tests", "1", "1.2"));
        } else {
            g_dbus_method_invocation_return_value(invocation, nullptr);
        }
    }

    // The thread's whole life: connect, take the name, serve until quit.
    void run(std::promise<std::string>& started) {
        g_main_context_push_thread_default(context);
        GError* error = nullptr;
        GDBusConnection* connection = g_dbus_connection_new_for_address_sync(
            address.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &error);
        GDBusNodeInfo* node = nullptr;
        guint registration = 0;
        std::string failure;
        if (!connection)
            failure = errorText("cannot connect to the bus", error);
        if (failure.empty()) {
            node = g_dbus_node_info_new_for_xml(kIntrospection, &error);
            static const GDBusInterfaceVTable vtable = {&State::onMethodCall, nullptr, nullptr, {}};
            registration =
                node ? g_dbus_connection_register_object(connection, kPath, node->interfaces[0],
                                                         &vtable, this, nullptr, &error)
                     : 0;
            if (registration == 0)
                failure = errorText("cannot serve the notification object", error);
        }
        if (failure.empty()) {
            // DBUS_NAME_FLAG_DO_NOT_QUEUE; the answer 1 means the name is ours.
            GVariant* reply = g_dbus_connection_call_sync(
                connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                "RequestName", g_variant_new("(su)", kName, 4u), G_VARIANT_TYPE("(u)"),
                G_DBUS_CALL_FLAGS_NONE, 10000, nullptr, &error);
            guint32 answer = 0;
            if (reply) {
                g_variant_get(reply, "(u)", &answer);
                g_variant_unref(reply);
            }
            if (answer != 1)
                failure = reply ? std::string("the notification service's name is taken")
                                : errorText("cannot take the name", error);
        }
        started.set_value(failure);
        if (failure.empty())
            g_main_loop_run(loop);
        if (registration != 0)
            g_dbus_connection_unregister_object(connection, registration);
        if (node)
            g_dbus_node_info_unref(node);
        if (connection) {
            g_dbus_connection_close_sync(connection, nullptr, nullptr);
            g_object_unref(connection);
        }
        g_main_context_pop_thread_default(context);
    }
};

NotificationServer::NotificationServer(const SessionBus& bus) : state_(std::make_shared<State>()) {
    state_->address = bus.address();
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

NotificationServer::~NotificationServer() {
    // Through the loop's own context, so that a quit cannot come before the loop runs.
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

std::vector<Notification> NotificationServer::received() const {
    std::lock_guard lock(state_->mutex);
    return state_->received;
}

bool NotificationServer::waitForCount(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(state_->mutex);
    return state_->changed.wait_for(lock, timeout,
                                    [&] { return state_->received.size() >= count; });
}

} // namespace vorlane::testing
