// The private cupsd: configuration in a temp folder, started in the foreground,
// ready once lpstat reaches it.
#include "testing/cups_scheduler.h"

#include <filesystem>
#include <fstream>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sstream>
#include <stdexcept>
#include <stdlib.h>
#include <unistd.h>
#include <utility>

namespace vorlane::testing {
namespace fs = std::filesystem;

namespace {

// cupsd lies in an sbin folder, which a user's PATH may lack.
std::string locate(const std::string& program) {
    for (const char* dir : {"/usr/sbin", "/usr/bin", "/sbin", "/bin"}) {
        const std::string path = std::string(dir) + "/" + program;
        if (access(path.c_str(), X_OK) == 0)
            return path;
    }
    return {};
}

std::string orSelf(const std::string& program) {
    const std::string path = locate(program);
    return path.empty() ? program : path;
}

void chownTo(const std::string& path, const passwd* user) {
    if (user && chown(path.c_str(), user->pw_uid, static_cast<gid_t>(-1)) != 0)
        throw std::runtime_error("cannot hand " + path + " to the scheduler's user");
}

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

bool CupsScheduler::installed() {
    for (const char* program : {"cupsd", "lpadmin", "lpstat", "lp", "cupsdisable"})
        if (locate(program).empty())
            return false;
    return true;
}

CupsScheduler::CupsScheduler(std::string systemBus) : systemBus_(std::move(systemBus)) {
    // Short path: the socket's name must fit a sockaddr_un.
    char pattern[] = "/tmp/vorlane-cupsd-XXXXXX";
    if (!mkdtemp(pattern))
        throw std::runtime_error("cannot make the scheduler's folder");
    folder_ = pattern;
    // The scheduler's own user walks into this folder.
    fs::permissions(folder_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    for (const char* sub : {"spool", "cache", "state", "log", "home"})
        fs::create_directories(folder_ + "/" + sub);
    if (systemBus_.empty())
        systemBus_ = "unix:path=" + folder_ + "/no-system-bus";
    writeConfiguration();
    start();
}

CupsScheduler::~CupsScheduler() {
    stop();
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

void CupsScheduler::writeConfiguration() {
    const bool root = geteuid() == 0;
    const passwd* lp = root ? getpwnam("lp") : nullptr;
    if (root && !lp)
        throw std::runtime_error("user lp is missing: cupsd cannot run as root");
    chownTo(folder_ + "/spool", lp);
    fs::create_directories(folder_ + "/spool/tmp");
    chownTo(folder_ + "/spool/tmp", lp);
    chownTo(folder_ + "/cache", lp);

    std::ofstream conf(folder_ + "/cupsd.conf");
    conf << "Listen " << socketPath() << "\n"
         << "LogLevel warn\n"
         // Every request in the access log, so that tests can count them.
         << "AccessLogLevel all\n"
         << "Browsing No\n"
         // Tests of long queues hold thousands of jobs; cupsd keeps 500 by default.
         << "MaxJobs 0\n"
         << "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
         << "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n";

    std::ofstream files(folder_ + "/cups-files.conf");
    files << "ServerRoot " << folder_ << "\n"
          << "RequestRoot " << folder_ << "/spool\n"
          << "CacheDir " << folder_ << "/cache\n"
          << "StateDir " << folder_
          << "/state\n"
          // Apart from the jobs: cupsd empties its temporary folder at every start.
          << "TempDir " << folder_ << "/spool/tmp\n"
          << "ErrorLog " << folder_ << "/log/error_log\n"
          << "AccessLog " << folder_ << "/log/access_log\n"
          << "PageLog " << folder_ << "/log/page_log\n"
          << "FileDevice Yes\n"
          // Where the D-Bus notifier sends the events of its subscriptions.
          << "SetEnv DBUS_SYSTEM_BUS_ADDRESS " << systemBus_ << "\n";
    if (root) {
        files << "User lp\nGroup lp\nSystemGroup root\n";
    } else {
        const group* own = getgrgid(getegid());
        files << "SystemGroup " << (own ? own->gr_name : "root") << "\n";
    }
}

std::vector<std::string> CupsScheduler::clientEnvironment() const {
    return {"CUPS_SERVER=" + socketPath(), "CUPS_SERVERROOT=" + folder_, "HOME=" + home(),
            "DBUS_SYSTEM_BUS_ADDRESS=" + systemBus_};
}

CommandResult CupsScheduler::run(const std::vector<std::string>& argv,
                                 const std::string& input) const {
    // A default destination from the outside would hide the user's lpoptions.
    std::vector<std::string> command{"env", "-u", "LPDEST", "-u", "PRINTER", orSelf(argv.at(0))};
    command.insert(command.end(), argv.begin() + 1, argv.end());
    return runCommand(command, clientEnvironment(), std::chrono::seconds(20), input);
}

void CupsScheduler::addQueue(const std::string& name, const std::string& deviceUri) {
    const auto r = run({"lpadmin", "-p", name, "-E", "-v", deviceUri});
    if (r.exitCode != 0)
        throw std::runtime_error("lpadmin failed: " + r.err);
}

void CupsScheduler::disable(const std::string& name) {
    const auto r = run({"cupsdisable", name});
    if (r.exitCode != 0)
        throw std::runtime_error("cupsdisable failed: " + r.err);
}

int CupsScheduler::queueJob(const std::string& queue, const std::string& text,
                            const std::string& title) {
    std::vector<std::string> argv{"lp", "-d", queue};
    if (!title.empty()) {
        argv.push_back("-t");
        argv.push_back(title);
    }
    const auto r = run(argv, text);
    // "request id is Beta-1 (1 file(s))"
    const std::string marker = "request id is " + queue + "-";
    const auto at = r.out.find(marker);
    if (r.exitCode != 0 || at == std::string::npos)
        throw std::runtime_error("lp failed: " + r.out + r.err);
    return std::atoi(r.out.c_str() + at + marker.size());
}

std::string CupsScheduler::defaultDestination() const {
    const auto r = run({"lpstat", "-d"});
    const std::string marker = "system default destination: ";
    const auto at = r.out.find(marker);
    if (at == std::string::npos)
        return {};
    std::string name = r.out.substr(at + marker.size());
    return name.substr(0, name.find_first_of("\r\n"));
}

std::vector<int> CupsScheduler::jobIds(const std::string& queue) const {
    const auto r = run({"lpstat", "-o", queue});
    std::vector<int> ids;
    std::istringstream lines(r.out);
    std::string line;
    const std::string prefix = queue + "-";
    while (std::getline(lines, line))
        if (line.rfind(prefix, 0) == 0)
            ids.push_back(std::atoi(line.c_str() + prefix.size()));
    return ids;
}

bool CupsScheduler::running() {
    return process_ && process_->running();
}

pid_t CupsScheduler::pid() const {
    return process_ ? process_->pid() : 0;
}

void CupsScheduler::freeze() {
    if (process_)
        kill(process_->pid(), SIGSTOP);
}

void CupsScheduler::thaw() {
    if (process_)
        kill(process_->pid(), SIGCONT);
}

void CupsScheduler::stop() {
    thaw(); // a frozen scheduler would not act on the request to end
    if (process_)
        process_->stop();
    process_.reset();
}

void CupsScheduler::start() {
    if (running())
        return;
    ProcessOptions options(
        {locate("cupsd"), "-f", "-c", folder_ + "/cupsd.conf", "-s", folder_ + "/cups-files.conf"});
    options.stdoutPath = folder_ + "/log/cupsd.out";
    options.stderrPath = folder_ + "/log/cupsd.out";
    process_ = std::make_unique<ChildProcess>(options);
    waitReady();
}

void CupsScheduler::waitReady() {
    const bool ready = waitUntil(
        [&] {
            if (!process_->running())
                return false;
            const auto r = run({"lpstat", "-r"});
            return r.exitCode == 0 && r.out.find("scheduler is running") != std::string::npos;
        },
        std::chrono::seconds(20));
    if (!ready) {
        const std::string log = errorLog() + readFile(folder_ + "/log/cupsd.out");
        stop();
        throw std::runtime_error("cupsd did not come up: " + log);
    }
}

std::string CupsScheduler::errorLog() const {
    return readFile(folder_ + "/log/error_log");
}

} // namespace vorlane::testing
