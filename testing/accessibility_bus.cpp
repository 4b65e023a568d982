// The accessibility bus and its announcement on the session bus.
#include "testing/accessibility_bus.h"

#include "testing/dbus_service.h"

#include <gio/gio.h>

namespace vorlane::testing {
namespace {

const char* const introspectionXml = R"(<node>
  <interface name="org.a11y.Bus">
    <method name="GetAddress">
      <arg type="s" name="address" direction="out"/>
    </method>
  </interface>
  <interface name="org.a11y.Status">
    <property name="IsEnabled" type="b" access="read"/>
    <property name="ScreenReaderEnabled" type="b" access="read"/>
  </interface>
</node>)";

} // namespace

AccessibilityBus::AccessibilityBus(const SessionBus& session) {
    DBusService::Definition definition;
    definition.busName = "org.a11y.Bus";
    definition.objectPath = "/org/a11y/bus";
    definition.introspection = introspectionXml;
    definition.onCall = [address = bus_.address()](const std::string& method, GVariant*) {
        return method == "GetAddress" ? g_variant_new("(s)", address.c_str()) : nullptr;
    };
    definition.onProperty = [](const std::string& interface, const std::string&) {
        return interface == "org.a11y.Status" ? g_variant_new_boolean(TRUE) : nullptr;
    };
    announcement_ = std::make_unique<DBusService>(session.address(), std::move(definition));
}

AccessibilityBus::~AccessibilityBus() {
    announcement_.reset();
    bus_.stop();
}

} // namespace vorlane::testing
