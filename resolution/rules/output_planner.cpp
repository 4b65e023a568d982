// The size change planned over the output model, with no protocol in sight.
#include "resolution/rules/output_planner.h"

#include "resolution/rules/mode_choice.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vorlane::resolution {
namespace {

bool takesScale(const OutputMode& mode, double scale) {
    return mode.scales.empty() || std::any_of(mode.scales.begin(), mode.scales.end(),
                                              [&](double s) { return std::abs(s - scale) < 1e-6; });
}

} // namespace

bool turnsAQuarter(int transform) {
    return transform % 2 != 0;
}

std::optional<OutputRect> rectOf(const OutputModel& model, const Output& output) {
    if (!output.lit)
        return std::nullopt;
    if (output.layoutSize)
        return OutputRect{output.x, output.y, output.layoutSize->width, output.layoutSize->height};
    if (!output.currentSize)
        return std::nullopt;
    const LogicalSize size = logicalSizeOf(output.currentSize->width, output.currentSize->height,
                                           turnsAQuarter(output.transform),
                                           model.layoutScaled ? output.scale : 1, model.rounding);
    return OutputRect{output.x, output.y, size.width, size.height};
}

std::optional<OutputModel> planChange(const OutputModel& model, ScreenSize wanted, int depth) {
    const Output* before = model.primaryOutput();
    if (!before || wanted.width <= 0 || wanted.height <= 0)
        return std::nullopt;
    // The mode's own sides, where the session names sizes as the screen shows them.
    ScreenSize modeSize = wanted;
    if (model.sizesTurned && turnsAQuarter(before->transform))
        std::swap(modeSize.width, modeSize.height);

    OutputModel planned = model;
    Output& primary = planned.outputs[*model.primary];
    if (before->takesAnySize) {
        primary.mode.reset();
        primary.currentRefreshMilliHz = 0;
    } else {
        const auto index = chooseMode(before->modes, modeSize.width, modeSize.height,
                                      before->currentRefreshMilliHz, depth);
        if (!index)
            return std::nullopt;
        const OutputMode& chosen = before->modes[*index];
        primary.mode = index;
        primary.currentRefreshMilliHz = chosen.refreshMilliHz;
        if (!takesScale(chosen, before->scale) && chosen.preferredScale > 0)
            primary.scale = chosen.preferredScale;
    }
    // The monitors that mirror it take the same size, at their own rate.
    for (Mirror& mirror : primary.mirrors) {
        mirror.mode = chooseMode(mirror.modes, modeSize.width, modeSize.height,
                                 mirror.currentRefreshMilliHz, depth);
        if (!mirror.mode)
            return std::nullopt;
    }
    primary.currentSize = modeSize;
    primary.layoutSize.reset(); // reckoned anew from the new mode
    primary.lit = true;

    // An output being lit has no neighbours yet.
    const auto oldRect = rectOf(model, *before);
    const auto newRect = rectOf(planned, primary);
    if (oldRect && newRect) {
        std::vector<std::size_t> indexes;
        std::vector<OutputRect> others;
        for (std::size_t i = 0; i < model.outputs.size(); ++i) {
            if (i == *model.primary)
                continue;
            if (const auto rect = rectOf(model, model.outputs[i])) {
                indexes.push_back(i);
                others.push_back(*rect);
            }
        }
        others = followPrimaryEdges(*oldRect, newRect->width, newRect->height, std::move(others));
        for (std::size_t k = 0; k < indexes.size(); ++k) {
            planned.outputs[indexes[k]].x = others[k].x;
            planned.outputs[indexes[k]].y = others[k].y;
        }
    }

    std::vector<OutputRect> lit;
    for (const Output& output : planned.outputs) {
        if (const auto rect = rectOf(planned, output))
            lit.push_back(*rect);
    }
    planned.extent = extentOf(lit);
    return planned;
}

} // namespace vorlane::resolution
