// The recording notification service, served through DBusService.
#include "testing/notification_server.h"

#include "testing/dbus_service.h"

#include <condition_variable>
#include <gio/gio.h>
#include <mutex>

namespace vorlane::testing {

namespace {

const char* const serviceName = "org.freedesktop.Notifications";
const char* const path = "/org/freedesktop/Notifications";

const char* const introspectionXml = R"(<node>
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
      <arg type="s" name="protocol_version" direction="out"/>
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

} // namespace

struct NotificationServer::State {
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    std::vector<Notification> received;
    guint32 lastId = 0;
    std::unique_ptr<DBusService> service;

    GVariant* onCall(const std::string& method, GVariant* parameters) {
        if (method == "Notify") {
            const gchar *app = nullptr, *icon = nullptr, *summary = nullptr, *body = nullptr;
            guint32 replaces = 0;
            g_variant_get(parameters, "(&su&s&s&sasa{sv}i)", &app, &replaces, &icon, &summary,
                          &body, nullptr, nullptr, nullptr);
            guint32 id = 0;
            {
                std::lock_guard lock(mutex);
                received.push_back({app, icon, summary, body});
                id = ++lastId;
            }
            changed.notify_all();
            return g_variant_new("(u)", id);
        }
        if (method == "GetCapabilities") {
            const gchar* capabilities[] = {"body", nullptr};
            return g_variant_new("(^as)", capabilities);
        }
        if (method == "GetServerInformation")
            return g_variant_new("(ssss)", "recorder", "vorlane tests", "1", "1.2");
        return nullptr;
    }
};

NotificationServer::NotificationServer(const SessionBus& bus) : state_(std::make_shared<State>()) {
    DBusService::Definition definition;
    definition.busName = serviceName;
    definition.objectPath = path;
    definition.introspection = introspectionXml;
    definition.onCall = [state = state_.get()](const std::string& method, GVariant* arguments) {
        return state->onCall(method, arguments);
    };
    state_->service = std::make_unique<DBusService>(bus.address(), std::move(definition));
}

NotificationServer::~NotificationServer() {
    state_->service.reset();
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
