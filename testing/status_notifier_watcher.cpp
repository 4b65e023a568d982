// status-notifier-watcher started on a private bus, and items driven through gdbus.
#include "testing/status_notifier_watcher.h"

#include "testing/x_display.h"

#include <regex>
#include <stdexcept>
#include <unistd.h>

namespace vorlane::testing {
namespace {

const char* const watcherService = "org.kde.StatusNotifierWatcher";
const char* const watcherPath = "/StatusNotifierWatcher";

// The quoted strings of a gdbus reply, in order ('a', 'b' in "(<['a', 'b']>,)").
std::vector<std::string> quoted(const std::string& reply) {
    std::vector<std::string> found;
    static const std::regex text("'((?:[^'\\\\]|\\\\.)*)'");
    for (auto it = std::sregex_iterator(reply.begin(), reply.end(), text);
         it != std::sregex_iterator(); ++it)
        found.push_back((*it)[1]);
    return found;
}

} // namespace

bool StatusNotifierWatcher::installed() {
    return findOnPath("status-notifier-watcher") && findOnPath("gdbus");
}

StatusNotifierWatcher::StatusNotifierWatcher(const SessionBus& bus) : busEnv_(bus.addressEnv()) {
    ProcessOptions options({"status-notifier-watcher"}, {busEnv_});
    options.stdoutPath = artifactPath("status-notifier-watcher.log");
    options.stderrPath = options.stdoutPath;
    watcher_ = std::make_unique<ChildProcess>(options);

    const auto hostRegistered = [this] {
        const auto r = gdbus({"--dest", watcherService, "--object-path", watcherPath, "--method",
                              "org.freedesktop.DBus.Properties.Get", watcherService,
                              "IsStatusNotifierHostRegistered"});
        return r.exitCode == 0 ? std::optional<bool>(r.out.find("true") != std::string::npos)
                               : std::nullopt;
    };
    if (!waitUntil([&] { return hostRegistered().has_value(); }, std::chrono::seconds(15))) {
        watcher_->stop();
        throw std::runtime_error("status-notifier-watcher did not come up" +
                                 seeLog(options.stdoutPath));
    }
    // The host a panel would be; the watcher keeps it registered by name.
    const std::string host = "org.kde.StatusNotifierHost-" + std::to_string(getpid());
    gdbus({"--dest", watcherService, "--object-path", watcherPath, "--method",
           std::string(watcherService) + ".RegisterStatusNotifierHost", host});
    if (!waitUntil([&] { return hostRegistered() == true; }, std::chrono::seconds(15))) {
        watcher_->stop();
        throw std::runtime_error("status-notifier-watcher took no host");
    }
}

StatusNotifierWatcher::~StatusNotifierWatcher() {
    if (watcher_)
        watcher_->stop();
}

CommandResult StatusNotifierWatcher::gdbus(const std::vector<std::string>& arguments) const {
    std::vector<std::string> argv = {"gdbus", "call", "--session", "--timeout", "10"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return runCommand(argv, {busEnv_}, std::chrono::seconds(20));
}

std::vector<StatusNotifierItem> StatusNotifierWatcher::items() const {
    const auto r = gdbus({"--dest", watcherService, "--object-path", watcherPath, "--method",
                          "org.freedesktop.DBus.Properties.Get", watcherService,
                          "RegisteredStatusNotifierItems"});
    std::vector<StatusNotifierItem> found;
    if (r.exitCode != 0)
        return found;
    // Each entry is a bus name, or a bus name followed by the item's path.
    for (const std::string& entry : quoted(r.out)) {
        StatusNotifierItem item;
        const auto slash = entry.find('/');
        item.service = entry.substr(0, slash);
        if (slash != std::string::npos)
            item.path = entry.substr(slash);
        found.push_back(item);
    }
    return found;
}

std::optional<StatusNotifierItem>
StatusNotifierWatcher::waitForItem(std::chrono::milliseconds timeout) const {
    std::optional<StatusNotifierItem> item;
    waitUntil(
        [&] {
            const auto all = items();
            if (!all.empty())
                item = all.front();
            return item.has_value();
        },
        timeout);
    return item;
}

bool StatusNotifierWatcher::call(const StatusNotifierItem& item, const std::string& method, int x,
                                 int y) const {
    // "--" lets negative coordinates through as arguments.
    return gdbus({"--dest", item.service, "--object-path", item.path, "--method",
                  "org.kde.StatusNotifierItem." + method, "--", std::to_string(x),
                  std::to_string(y)})
               .exitCode == 0;
}

std::string StatusNotifierWatcher::menuPath(const StatusNotifierItem& item) const {
    const auto r =
        gdbus({"--dest", item.service, "--object-path", item.path, "--method",
               "org.freedesktop.DBus.Properties.Get", "org.kde.StatusNotifierItem", "Menu"});
    const auto texts = quoted(r.out);
    return r.exitCode == 0 && texts.size() == 1 ? texts.front() : std::string();
}

std::vector<StatusNotifierWatcher::MenuEntry>
StatusNotifierWatcher::menuEntries(const StatusNotifierItem& item) const {
    std::vector<MenuEntry> entries;
    const std::string path = menuPath(item);
    if (path.empty() || path == "/NO_DBUSMENU")
        return entries;
    // The root and its children only: (revision, (0, {...}, [<(id, {...}, [...])>, ...])).
    const auto r = gdbus({"--dest", item.service, "--object-path", path, "--method",
                          "com.canonical.dbusmenu.GetLayout", "--", "0", "1", "[]"});
    if (r.exitCode != 0)
        return entries;
    static const std::regex child("<\\((-?[0-9]+), \\{([^{}]*)\\}");
    static const std::regex label("'label': <'((?:[^'\\\\]|\\\\.)*)'>");
    for (auto it = std::sregex_iterator(r.out.begin(), r.out.end(), child);
         it != std::sregex_iterator(); ++it) {
        MenuEntry entry;
        entry.id = std::stoi((*it)[1]);
        const std::string properties = (*it)[2];
        std::smatch m;
        if (std::regex_search(properties, m, label))
            entry.label = m[1];
        entries.push_back(entry);
    }
    return entries;
}

bool StatusNotifierWatcher::clickMenuEntry(const StatusNotifierItem& item,
                                           const std::string& label) const {
    const std::string path = menuPath(item);
    for (const auto& entry : menuEntries(item))
        if (entry.label == label)
            return gdbus({"--dest", item.service, "--object-path", path, "--method",
                          "com.canonical.dbusmenu.Event", "--", std::to_string(entry.id), "clicked",
                          "<0>", "0"})
                       .exitCode == 0;
    return false;
}

} // namespace vorlane::testing
