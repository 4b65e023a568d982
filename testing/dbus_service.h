// Test fixture: one D-Bus object served under a well-known name on a private
// bus, from a thread of the test's own (GDBus), for services that tests fake.
#pragma once

#include <functional>
#include <memory>
#include <string>

typedef struct _GVariant GVariant;

namespace vorlane::testing {

class DBusService {
public:
    // A method call: its name and arguments; it returns the reply's body
    // (a tuple GVariant, floating or not; nullptr for an empty reply).
    using MethodHandler = std::function<GVariant*(const std::string& method, GVariant* arguments)>;
    // A property read: interface and property name; the value, or nullptr
    // when there is no such property.
    using PropertyHandler =
        std::function<GVariant*(const std::string& interface, const std::string& property)>;

    struct Definition {
        std::string busName;       // the well-known name taken, never queued for
        std::string objectPath;    // where the object lies
        std::string introspection; // the node's XML: every interface it serves
        MethodHandler onCall;
        PropertyHandler onProperty;
    };

    // Connects to the bus at the address, serves the object and takes the
    // name; throws std::runtime_error when any of it fails. The handlers run
    // on the service's thread.
    DBusService(const std::string& address, Definition definition);
    // Leaves the bus: the name and the object go with the connection.
    ~DBusService();
    DBusService(const DBusService&) = delete;
    DBusService& operator=(const DBusService&) = delete;

    struct State;

private:
    std::unique_ptr<State> state_;
};

} // namespace vorlane::testing
