// Time from exec to the first top-level window mapped on an X display.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vorlane::bench {

// Starts argv with DISPLAY set to display (plus setEnv), waits for the first
// top-level window that gets mapped, then ends the program. Nothing when no
// window appeared within the time-out.
std::optional<double> secondsToFirstWindow(const std::string& display,
                                           const std::vector<std::string>& argv,
                                           const std::vector<std::string>& setEnv,
                                           double timeoutSeconds = 20);

} // namespace vorlane::bench
