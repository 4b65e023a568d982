// The outputs of a session as plain values, and the reader/writer every display layer is.
#pragma once

#include "resolution/rules/display_layer.h"
#include "resolution/rules/output_layout.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::resolution {

// No compositor interface exposes or changes the colour depth: their modes
// are listed, and sizes applied, at the 24 bits that a session's outputs
// (XRGB8888) show to X clients, which is the depth in effect.
inline constexpr int compositorDepth = 24;

// One mode as an output lists it.
struct OutputMode {
    int width = 0;
    int height = 0;
    int refreshMilliHz = 0; // 0 when not known
    bool preferred = false;
    // The scales the output takes at this mode where the session says (empty:
    // any), and the one it would pick.
    std::vector<double> scales;
    double preferredScale = 0; // 0 when not known
    // Its colour depth where the session lists each size at several depths
    // (Windows); 0: the model's depth.
    int depth = 0;
};

// Another monitor that shows the same picture as an output (GNOME puts
// mirrored monitors in one logical monitor): it takes the output's size.
struct Mirror {
    std::vector<OutputMode> modes;
    std::optional<std::size_t> mode; // the listed mode in effect
    int currentRefreshMilliHz = 0;
};

struct Output {
    std::string name;
    bool lit = false;
    // Its top-left corner in the layout's own pixels.
    int x = 0;
    int y = 0;
    // Its size in the layout as the session reports it; when it does not,
    // the size is reckoned from the mode in effect, the transform and the scale.
    std::optional<LogicalSize> layoutSize;
    int transform = 0; // as wl_output numbers them: odd ones turn a quarter, 4-7 flip too
    double scale = 1;
    std::vector<OutputMode> modes;   // only modes with a size
    std::optional<std::size_t> mode; // the listed mode in effect
    // The mode in effect, listed or not (a custom size), and its rate.
    std::optional<ScreenSize> currentSize;
    int currentRefreshMilliHz = 0;
    // It lists no mode but takes any size as a custom mode.
    bool takesAnySize = false;
    std::vector<Mirror> mirrors;
};

struct OutputModel {
    std::vector<Output> outputs;
    std::optional<std::size_t> primary; // the output whose size the programs change
    // How the session rounds a mode over a scale in its layout.
    LogicalRounding rounding = LogicalRounding::nearest;
    // False when the layout is in the modes' own pixels whatever the scale.
    bool layoutScaled = true;
    // Sizes are named as the screen shows them (an X screen): an output turned
    // a quarter lists and takes its modes with their sides swapped.
    bool sizesTurned = false;
    int depth = compositorDepth; // of every mode that names none
    // The modes name their own depths and the session switches to any of
    // them: a change asks for a depth, and none is fixed.
    bool depthChanges = false;
    bool canChangeSize = true;
    // The smallest screen from (0, 0) that holds every lit output (the planner sets it).
    ScreenExtent extent;

    const Output* primaryOutput() const {
        return primary && *primary < outputs.size() ? &outputs[*primary] : nullptr;
    }
};

enum class ApplyResult {
    Applied,
    Refused,    // the session said no, or did not answer; it stays as it was
    Stale,      // the outputs changed since they were read: read them again
    Unanswered, // sent, but no answer came in time: the change may still apply
};

// One session kind's display layer: its outputs read as the model, and a
// planned model turned into that session's requests. The session's quirks
// stay inside; the policy (which mode, who moves, the extent) is the planner's.
class OutputLayer {
public:
    virtual ~OutputLayer() = default;

    // The outputs now; nothing when the session cannot be read.
    virtual std::optional<OutputModel> read() = 0;

    // Makes the session look like `planned`, a model the planner made from
    // the last read().
    virtual ApplyResult apply(const OutputModel& planned) = 0;
};

} // namespace vorlane::resolution
