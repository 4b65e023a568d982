// The settings folder: the program's own, or the user's for an installed suite.
#include "resolution/platform/settings_folder.h"

#include "posix/program_folder.h"
#include "resolution/rules/settings_folder.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorlane::resolution {
namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string homeFolder() {
    std::string home = environment("HOME");
    if (home.empty()) {
        if (const passwd* user = getpwuid(getuid()); user && user->pw_dir)
            home = user->pw_dir;
    }
    return home;
}

// Makes each missing folder of the path, private to the user. A folder that
// cannot be made is not an error here: the file's own read or write then
// fails and says so with its path.
void makeFolders(const std::filesystem::path& folder) {
    std::filesystem::path made;
    for (const auto& part : folder) {
        made /= part;
        if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST)
            return;
    }
}

} // namespace

std::variant<std::filesystem::path, RunOutcome> findSettingsFolder() {
    const auto program = posix::programFolder();
    if (!program)
        return RunOutcome{ExitStatus::SettingsNotWritable,
                          "Dossier du programme introuvable : l'écran n'a pas été changé."};
    std::error_code error;
    if (!std::filesystem::is_regular_file(*program / installedSuiteMarker, error))
        return *program;
    const auto user = userSettingsFolder(environment("XDG_CONFIG_HOME"), homeFolder());
    if (!user)
        return RunOutcome{ExitStatus::SettingsNotWritable,
                          "Dossier des réglages introuvable (ni XDG_CONFIG_HOME ni HOME) : "
                          "l'écran n'a pas été changé."};
    makeFolders(*user);
    return *user;
}

} // namespace vorlane::resolution
