// Time from exec to a picture's pixels on an X display.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::bench {

// Starts argv with DISPLAY set to display (plus setEnv) and waits until the
// screen's pixel at (x, y) shows rgb (within a few levels), then ends the
// program. Nothing when it never did within the time-out.
std::optional<double> secondsToPixel(const std::string& display,
                                     const std::vector<std::string>& argv,
                                     const std::vector<std::string>& setEnv, int x, int y,
                                     std::uint32_t rgb, double timeoutSeconds = 30);

} // namespace vorlane::bench
