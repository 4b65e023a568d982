// Time from exec to a program's first top-level window mapped, and to its
// first paint, on an X display.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vorlane::bench {

struct WindowStart {
    double mappedSeconds = 0;
    double paintedSeconds = 0; // the first drawing inside that window
};

// Starts argv with DISPLAY set to display (plus setEnv), waits for the first
// top-level window that gets mapped and for the first drawing inside it,
// then ends the program. Nothing when either did not come within the time-out.
std::optional<WindowStart> timeWindowStart(const std::string& display,
                                           const std::vector<std::string>& argv,
                                           const std::vector<std::string>& setEnv,
                                           double timeoutSeconds = 20);

} // namespace vorlane::bench
