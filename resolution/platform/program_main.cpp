// The programs' shared main: the session's display layer, program folder, one line on failure.
#include "resolution/platform/program_main.h"

#include "resolution/displays/session_display.h"
#include "resolution/platform/posix_settings_files.h"
#include "resolution/platform/settings_folder.h"

#include <cstdio>
#include <filesystem>
#include <unistd.h>
#include <variant>

namespace vorlane::resolution {
namespace {

void say(const RunOutcome& outcome) {
    if (!outcome.message.empty())
        std::fprintf(stderr, "%s\n", outcome.message.c_str());
}

// The same when the Wayland compositor goes away or stops answering; once
// it has the change, it may still apply it, and the host is told so.
void onCompositorLost(CompositorLoss loss) {
    const RunOutcome lost =
        loss == CompositorLoss::afterChange ? changeUnconfirmedOutcome() : compositorLostOutcome();
    say(lost);
    std::fflush(stderr);
    _exit(static_cast<int>(lost.status));
}

} // namespace

int runProgram(LoadHandler load) {
    const auto found = findSettingsFolder();
    if (const auto* refusal = std::get_if<RunOutcome>(&found)) {
        say(*refusal);
        return static_cast<int>(refusal->status);
    }
    const auto& folder = std::get<std::filesystem::path>(found);
    SessionDisplay session = openSessionDisplay(onCompositorLost);
    if (!session.display) {
        say(*session.refusal);
        return static_cast<int>(session.refusal->status);
    }
    PosixSettingsFiles files;
    Form1 form(*session.display, files, folder);
    const RunOutcome outcome = load(form);
    say(outcome);
    return static_cast<int>(outcome.status);
}

} // namespace vorlane::resolution
