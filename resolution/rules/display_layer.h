// The display layer's face to the catalogue: modes by index, an immediate change, the size in
// effect.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace vorlane::resolution {

struct DisplayMode {
    int width = 0;
    int height = 0;
    int bits = 0; // colour depth in bits per pixel

    friend bool operator==(const DisplayMode&, const DisplayMode&) = default;
};

struct ScreenSize {
    int width = 0;
    int height = 0;

    friend bool operator==(const ScreenSize&, const ScreenSize&) = default;
};

// What became of the last change asked of the display. The catalogue never
// looks at it (a refused change is silent there); the programs read it to
// give the host an exit status.
enum class ChangeOutcome {
    NotAsked,
    Accepted,
    Refused,     // the display said no and was left as it was
    SizesFixed,  // this session takes no size from here (a Wayland compositor's X server)
    Unconfirmed, // sent, but no answer came in time: the change may still apply
};

class DisplayLayer {
public:
    virtual ~DisplayLayer() = default;

    // The mode listed at this index, or nothing past the last one. Index 0 is
    // the first mode; asking for index 0 starts the list again, as the
    // display shows it now (a layer may keep what it read until a change).
    virtual std::optional<DisplayMode> mode(int index) = 0;

    // Switches the display to this mode now, for this session only. Reports
    // nothing; see lastChange().
    virtual void change(const DisplayMode& wanted) = 0;

    virtual ChangeOutcome lastChange() const = 0;

    // Whether this display can change sizes at all. When it cannot, every
    // change would end as SizesFixed, and the programs end before they
    // write or change anything.
    virtual bool canChangeSize() const = 0;

    // The primary screen's size in pixels, or nothing when no screen is lit.
    virtual std::optional<ScreenSize> currentSize() = 0;

    // The depth in effect when the display cannot change its depth (an X
    // screen's depth is fixed when the server starts); nothing when it can.
    virtual std::optional<int> fixedDepth() = 0;
};

// The mode at `index` of a list that mode(0) read, or nothing outside it:
// the indexing a display layer's mode() ends with.
inline std::optional<DisplayMode> modeAt(const std::vector<DisplayMode>& modes, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= modes.size())
        return std::nullopt;
    return modes[static_cast<std::size_t>(index)];
}

} // namespace vorlane::resolution
