// Time from exec to a picture's pixels on an X display.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorlane::bench {

// Starts argv with DISPLAY set to display (plus setEnv) and waits until the
// screen's pixel at `at` shows rgb (within a few levels), then ends the
// program. Without `at`, the pixel watched is the middle of the largest
// top-level window, wherever the program placed it. Nothing when it never
// did within the time-out.
std::optional<double> secondsToPixel(const std::string& display,
                                     const std::vector<std::string>& argv,
                                     const std::vector<std::string>& setEnv,
                                     std::optional<std::pair<int, int>> at, std::uint32_t rgb,
                                     double timeoutSeconds = 30);

} // namespace vorlane::bench
