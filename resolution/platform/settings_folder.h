// The folder both programs keep their settings files in, found on this machine.
#pragma once

#include "resolution/rules/run_outcome.h"

#include <filesystem>
#include <variant>

namespace vorlane::resolution {

// Beside the program, unless the program's folder holds installedSuiteMarker:
// then the user's settings folder, made (mode 0700) when missing. The
// outcome to end with when neither can be named.
std::variant<std::filesystem::path, RunOutcome> findSettingsFolder();

} // namespace vorlane::resolution
