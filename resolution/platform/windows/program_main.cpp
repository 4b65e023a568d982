// The programs' shared main on Windows, until a Windows display layer is built: nothing is changed
// and the host is told so.
#include "resolution/platform/program_main.h"

#include <cstdio>

namespace vorlane::resolution {

int runProgram(LoadHandler) {
    // Neither settings file is read or written: a run that cannot change the
    // size must not save one to come back to either.
    const RunOutcome outcome{ExitStatus::NoSizeChanges,
                             "Cette version pour Windows ne sait pas encore changer la taille de "
                             "l'écran : l'écran n'a pas été changé."};
    std::fprintf(stderr, "%s\n", outcome.message.c_str());
    return static_cast<int>(outcome.status);
}

} // namespace vorlane::resolution
