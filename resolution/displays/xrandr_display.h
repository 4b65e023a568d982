// The display layer on an X server through RandR: the primary output's modes, size changes on its
// CRTC.
#pragma once

#include "resolution/rules/display_modes.h"

#include <memory>
#include <vector>

typedef struct _XDisplay Display;

namespace vorlane::resolution {

class XRandrDisplay final : public DisplayModes {
public:
    // The display named by DISPLAY, or nothing when it is unset or unreachable.
    static std::unique_ptr<XRandrDisplay> open();

    ~XRandrDisplay() override;
    XRandrDisplay(const XRandrDisplay&) = delete;
    XRandrDisplay& operator=(const XRandrDisplay&) = delete;

    std::optional<DisplayMode> mode(int index) override;
    void change(const DisplayMode& wanted) override;
    ChangeOutcome lastChange() const override { return lastChange_; }
    // An XWayland server takes no size from its clients.
    bool canChangeSize() const override { return !isXWayland_; }
    std::optional<ScreenSize> currentSize() override;
    std::optional<int> fixedDepth() override;

private:
    explicit XRandrDisplay(Display* display);
    bool changeCrtc(const DisplayMode& wanted);

    Display* display_;
    bool hasCrtcs_ = false; // RandR 1.2 or later
    bool isXWayland_ = false;
    std::vector<DisplayMode> modes_;
    ChangeOutcome lastChange_ = ChangeOutcome::NotAsked;
};

} // namespace vorlane::resolution
