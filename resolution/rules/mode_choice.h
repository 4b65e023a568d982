// Rules the compositors' display layers share: which listed mode gives a size, the depth they
// report, and the sizes offered by an output that takes any size.
#pragma once

#include "resolution/rules/display_modes.h"

#include <optional>
#include <vector>

namespace vorlane::resolution {

// No compositor interface exposes or changes the colour depth: their modes
// are listed, and sizes applied, at the 24 bits that a session's outputs
// (XRGB8888) show to X clients, which is the depth in effect.
inline constexpr int compositorDepth = 24;

// One mode as an output lists it.
struct ListedMode {
    int width = 0;
    int height = 0;
    int refreshMilliHz = 0; // 0 when not known
    bool preferred = false;
};

// The index, in `modes`, of the mode that gives width x height: among those
// of that size, the one at the current refresh rate (within 0.5 Hz) when
// offered, else the highest rate. Nothing when no mode has that size.
std::optional<std::size_t> chooseMode(const std::vector<ListedMode>& modes, int width, int height,
                                      int currentRefreshMilliHz);

// What an output that lists no modes but takes any size offers: the size in
// effect first (when known), then the usual sizes of screens, each once.
std::vector<ScreenSize> anySizeCatalogue(std::optional<ScreenSize> current);

} // namespace vorlane::resolution
