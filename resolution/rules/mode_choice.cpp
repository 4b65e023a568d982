// Picking a listed mode for a size, and the sizes an output without a mode list offers.
#include "resolution/rules/mode_choice.h"

#include <algorithm>
#include <cstdlib>

namespace vorlane::resolution {

std::optional<std::size_t> chooseMode(const std::vector<OutputMode>& modes, int width, int height,
                                      int currentRefreshMilliHz, int depth) {
    std::optional<std::size_t> chosen;
    bool chosenAtCurrent = false;
    for (std::size_t i = 0; i < modes.size(); ++i) {
        const OutputMode& mode = modes[i];
        if (mode.width != width || mode.height != height || (depth != 0 && mode.depth != depth))
            continue;
        const bool atCurrent = currentRefreshMilliHz > 0 &&
                               std::abs(mode.refreshMilliHz - currentRefreshMilliHz) < 500;
        if (!chosen || (atCurrent && !chosenAtCurrent) ||
            (atCurrent == chosenAtCurrent && mode.refreshMilliHz > modes[*chosen].refreshMilliHz)) {
            chosen = i;
            chosenAtCurrent = atCurrent;
        }
    }
    return chosen;
}

std::vector<ScreenSize> anySizeCatalogue(std::optional<ScreenSize> current) {
    static constexpr ScreenSize usual[] = {
        {640, 480},   {800, 600},   {1024, 768},  {1152, 864},  {1280, 720},  {1280, 800},
        {1280, 960},  {1280, 1024}, {1366, 768},  {1400, 1050}, {1440, 900},  {1600, 900},
        {1600, 1200}, {1680, 1050}, {1920, 1080}, {1920, 1200}, {2560, 1080}, {2560, 1440},
        {2560, 1600}, {3440, 1440}, {3840, 2160},
    };
    std::vector<ScreenSize> sizes;
    if (current && current->width > 0 && current->height > 0)
        sizes.push_back(*current);
    for (const ScreenSize& size : usual) {
        if (std::find(sizes.begin(), sizes.end(), size) == sizes.end())
            sizes.push_back(size);
    }
    return sizes;
}

} // namespace vorlane::resolution
