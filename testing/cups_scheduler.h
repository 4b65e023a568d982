// Test fixture: a private cupsd on its own socket and server root.
#pragma once

#include "testing/child_process.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::testing {

// A scheduler of the test's own: socket, server root, spool and a home folder
// for the user's lpoptions all lie in one private temporary folder, so that
// nothing touches the machine's printers or settings. As root it runs as
// user lp, as cupsd requires. Stopped by its process id when destroyed.
class CupsScheduler {
public:
    // Whether cupsd and the client commands are installed (tests skip otherwise).
    static bool installed();

    // Starts it; throws std::runtime_error when it does not come up. Its
    // D-Bus notifier sends to systemBus (a bus address), by default to a
    // socket in its folder where nothing listens: never to the machine's
    // system bus.
    explicit CupsScheduler(std::string systemBus = {});
    ~CupsScheduler();
    CupsScheduler(const CupsScheduler&) = delete;
    CupsScheduler& operator=(const CupsScheduler&) = delete;

    const std::string& folder() const { return folder_; }
    std::string socketPath() const { return folder_ + "/cups.sock"; }
    std::string home() const { return folder_ + "/home"; }

    // The bus the scheduler's D-Bus notifier sends to.
    const std::string& systemBusAddress() const { return systemBus_; }

    // What a client of this scheduler needs: CUPS_SERVER, CUPS_SERVERROOT,
    // HOME, DBUS_SYSTEM_BUS_ADDRESS (the notifier's bus), and no LPDEST or
    // PRINTER from the outside.
    std::vector<std::string> clientEnvironment() const;
    std::vector<std::string> unsetEnvironment() const { return {"LPDEST", "PRINTER"}; }

    // A client command run against this scheduler.
    CommandResult run(const std::vector<std::string>& argv, const std::string& input = {}) const;

    // lpadmin -p <name> -E -v <uri>: a raw queue, enabled and accepting.
    void addQueue(const std::string& name, const std::string& deviceUri = "file:///dev/null");
    void disable(const std::string& name); // cupsdisable: jobs stay held in the queue
    // lp -d <queue> [-t <title>] with the text as the job's data; the job id.
    int queueJob(const std::string& queue, const std::string& text, const std::string& title = {});

    // The user's default destination as lpstat -d reports it; empty when none.
    std::string defaultDestination() const;
    // The job ids of `lpstat -o <queue>`, in its order.
    std::vector<int> jobIds(const std::string& queue) const;

    bool running();
    // The scheduler's process id (0 when it is not running), to read its CPU time.
    pid_t pid() const;
    // SIGSTOP and SIGCONT: a frozen scheduler still takes connections on its
    // socket but answers nothing, as a hung one does.
    void freeze();
    void thaw();
    void stop();
    void start(); // again on the same socket and server root

    // The scheduler's error log, for failure messages.
    std::string errorLog() const;

private:
    void writeConfiguration();
    void waitReady();

    std::string folder_;
    std::string systemBus_;
    std::unique_ptr<ChildProcess> process_;
};

} // namespace vorlane::testing
