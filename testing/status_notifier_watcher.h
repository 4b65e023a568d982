// Test fixture: a StatusNotifierWatcher with a registered host on a private
// session bus, and the calls a D-Bus tray makes on the items it shows.
#pragma once

#include "testing/child_process.h"
#include "testing/session_bus.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::testing {

// An item as the watcher lists it: the bus name of its program and its object.
struct StatusNotifierItem {
    std::string service;
    std::string path = "/StatusNotifierItem";
};

// Debian's status-notifier-watcher on the bus, with one host registered, as a
// panel registers itself: programs see a tray only once a host is there.
// Stopped by its process id when the object goes away.
class StatusNotifierWatcher {
public:
    static bool installed(); // status-notifier-watcher and gdbus are there

    // Throws std::runtime_error when the watcher does not come up.
    explicit StatusNotifierWatcher(const SessionBus& bus);
    ~StatusNotifierWatcher();
    StatusNotifierWatcher(const StatusNotifierWatcher&) = delete;
    StatusNotifierWatcher& operator=(const StatusNotifierWatcher&) = delete;

    // The items registered now, in the watcher's order.
    std::vector<StatusNotifierItem> items() const;
    // The first item registered, waited for up to the time-out.
    std::optional<StatusNotifierItem>
    waitForItem(std::chrono::milliseconds timeout = std::chrono::seconds(15)) const;

    // What a host does when the user acts on the item: one of the item's
    // methods ("Activate", "SecondaryActivate", "ContextMenu") at a point.
    bool call(const StatusNotifierItem& item, const std::string& method, int x = 0,
              int y = 0) const;
    // The item's Menu property: its exported menu's object path ("/NO_DBUSMENU"
    // when it has none); empty when it cannot be read.
    std::string menuPath(const StatusNotifierItem& item) const;
    // The labels of the menu's top-level entries, with their ids, in order.
    struct MenuEntry {
        int id = 0;
        std::string label;
    };
    std::vector<MenuEntry> menuEntries(const StatusNotifierItem& item) const;
    // A host drawing the menu, the user choosing the entry with this label:
    // com.canonical.dbusmenu's Event "clicked". False when there is none.
    bool clickMenuEntry(const StatusNotifierItem& item, const std::string& label) const;

private:
    CommandResult gdbus(const std::vector<std::string>& arguments) const;

    std::string busEnv_;
    std::unique_ptr<ChildProcess> watcher_;
};

} // namespace vorlane::testing
