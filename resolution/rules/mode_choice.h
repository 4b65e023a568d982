// Which listed mode gives a size, and the sizes offered by an output that takes any size.
#pragma once

#include "resolution/rules/output_model.h"

#include <optional>
#include <vector>

namespace vorlane::resolution {

// The index, in `modes`, of the mode that gives width x height: among those
// of that size, the one at the current refresh rate (within 0.5 Hz) when
// offered, else the highest rate. With a depth other than 0, only the modes
// of that depth count. Nothing when no mode has that size.
std::optional<std::size_t> chooseMode(const std::vector<OutputMode>& modes, int width, int height,
                                      int currentRefreshMilliHz, int depth = 0);

// What an output that lists no modes but takes any size offers: the size in
// effect first (when known), then the usual sizes of screens, each once.
std::vector<ScreenSize> anySizeCatalogue(std::optional<ScreenSize> current);

} // namespace vorlane::resolution
