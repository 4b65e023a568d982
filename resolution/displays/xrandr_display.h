// The display layer on an X server through RandR: the outputs read from the screen resources
// once, the primary's CRTC and its neighbours' set as planned.
#pragma once

#include "resolution/rules/output_model.h"

#include <memory>

typedef struct _XDisplay Display;

namespace vorlane::resolution {

// The primary output is RandR's primary when it is connected, else the first
// connected one; the other outputs of the model are the other lit CRTCs.
// Sizes are named as the screen shows them (a rotated output swaps its
// modes' sides); the depth is the screen's, fixed when the server started.
class XRandrDisplay final : public OutputLayer {
public:
    // The display named by DISPLAY, or nothing when it is unset or unreachable.
    static std::unique_ptr<XRandrDisplay> open();

    ~XRandrDisplay() override;
    XRandrDisplay(const XRandrDisplay&) = delete;
    XRandrDisplay& operator=(const XRandrDisplay&) = delete;

    std::optional<OutputModel> read() override;
    ApplyResult apply(const OutputModel& planned) override;

    struct Snapshot; // the screen resources and CRTCs the last read() saw

private:
    explicit XRandrDisplay(Display* display);

    Display* display_;
    bool hasCrtcs_ = false; // RandR 1.2 or later
    bool isXWayland_ = false;
    std::unique_ptr<Snapshot> snapshot_;
};

} // namespace vorlane::resolution
