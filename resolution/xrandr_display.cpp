// RandR calls behind the display layer, with the X library's objects in small owners.
#include "resolution/xrandr_display.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

namespace vorlane::resolution {
namespace {

struct FreeResources {
    void operator()(XRRScreenResources* r) const { XRRFreeScreenResources(r); }
};
struct FreeOutputInfo {
    void operator()(XRROutputInfo* o) const { XRRFreeOutputInfo(o); }
};
struct FreeCrtcInfo {
    void operator()(XRRCrtcInfo* c) const { XRRFreeCrtcInfo(c); }
};
using Resources = std::unique_ptr<XRRScreenResources, FreeResources>;
using OutputInfo = std::unique_ptr<XRROutputInfo, FreeOutputInfo>;
using CrtcInfo = std::unique_ptr<XRRCrtcInfo, FreeCrtcInfo>;

// X errors arrive asynchronously through one process-wide handler; a trap
// syncs, clears the last error, and after the calls syncs again to see it.
int lastXError = 0;

int recordXError(Display*, XErrorEvent* event) {
    lastXError = event->error_code;
    return 0;
}

class ErrorTrap {
public:
    explicit ErrorTrap(Display* display) : display_(display) {
        XSync(display_, False);
        lastXError = 0;
    }
    bool failed() {
        XSync(display_, False);
        return lastXError != 0;
    }

private:
    Display* display_;
};

// Holds the server so that no other client changes the screen between our
// calls; released on every path.
class ServerGrab {
public:
    explicit ServerGrab(Display* display) : display_(display) { XGrabServer(display_); }
    ~ServerGrab() {
        XUngrabServer(display_);
        XSync(display_, False);
    }
    ServerGrab(const ServerGrab&) = delete;
    ServerGrab& operator=(const ServerGrab&) = delete;

private:
    Display* display_;
};

Window rootOf(Display* display) {
    return RootWindow(display, DefaultScreen(display));
}

const XRRModeInfo* findMode(const XRRScreenResources& resources, RRMode id) {
    for (int i = 0; i < resources.nmode; ++i) {
        if (resources.modes[i].id == id)
            return &resources.modes[i];
    }
    return nullptr;
}

double refreshRate(const XRRModeInfo& mode) {
    double lines = mode.vTotal;
    if (mode.modeFlags & RR_DoubleScan)
        lines *= 2;
    if (mode.modeFlags & RR_Interlace)
        lines /= 2;
    return mode.hTotal && lines > 0 ? static_cast<double>(mode.dotClock) / (mode.hTotal * lines)
                                    : 0;
}

struct PrimaryOutput {
    RROutput id = None;
    OutputInfo info;
};

// RandR's primary output when it is connected, else the first connected one.
PrimaryOutput primaryOutput(Display* display, XRRScreenResources& resources) {
    const RROutput primary = XRRGetOutputPrimary(display, rootOf(display));
    auto connected = [&](RROutput id) -> OutputInfo {
        OutputInfo info(XRRGetOutputInfo(display, &resources, id));
        return info && info->connection == RR_Connected ? std::move(info) : OutputInfo();
    };
    if (primary != None) {
        for (int i = 0; i < resources.noutput; ++i) {
            if (resources.outputs[i] == primary) {
                if (auto info = connected(primary))
                    return {primary, std::move(info)};
            }
        }
    }
    for (int i = 0; i < resources.noutput; ++i) {
        if (auto info = connected(resources.outputs[i]))
            return {resources.outputs[i], std::move(info)};
    }
    return {};
}

bool swapsAxes(Rotation rotation) {
    return (rotation & (RR_Rotate_90 | RR_Rotate_270)) != 0;
}

} // namespace

std::unique_ptr<XRandrDisplay> XRandrDisplay::open() {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return nullptr;
    XSetErrorHandler(recordXError);
    return std::unique_ptr<XRandrDisplay>(new XRandrDisplay(display));
}

XRandrDisplay::XRandrDisplay(Display* display) : display_(display) {
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    hasCrtcs_ = XRRQueryExtension(display_, &eventBase, &errorBase) &&
                XRRQueryVersion(display_, &major, &minor) &&
                (major > 1 || (major == 1 && minor >= 2));
    int opcode = 0;
    isXWayland_ = XQueryExtension(display_, "XWAYLAND", &opcode, &eventBase, &errorBase);
    if (!isXWayland_ && hasCrtcs_) {
        // Older XWayland servers lack the extension but name their outputs so.
        Resources resources(XRRGetScreenResourcesCurrent(display_, rootOf(display_)));
        const auto output = resources ? primaryOutput(display_, *resources) : PrimaryOutput{};
        isXWayland_ = output.info && std::string_view(output.info->name).starts_with("XWAYLAND");
    }
}

XRandrDisplay::~XRandrDisplay() {
    XCloseDisplay(display_);
}

std::optional<DisplayMode> XRandrDisplay::mode(int index) {
    if (index == 0) {
        // Read afresh: a new catalogue sees the modes offered now.
        modes_.clear();
        if (!hasCrtcs_)
            return std::nullopt;
        Resources resources(XRRGetScreenResourcesCurrent(display_, rootOf(display_)));
        if (!resources)
            return std::nullopt;
        const PrimaryOutput output = primaryOutput(display_, *resources);
        const int depth = DefaultDepth(display_, DefaultScreen(display_));
        for (int i = 0; output.info && i < output.info->nmode; ++i) {
            if (const XRRModeInfo* info = findMode(*resources, output.info->modes[i]))
                modes_.push_back(
                    {static_cast<int>(info->width), static_cast<int>(info->height), depth});
        }
    }
    if (index < 0 || static_cast<std::size_t>(index) >= modes_.size())
        return std::nullopt;
    return modes_[static_cast<std::size_t>(index)];
}

std::optional<ScreenSize> XRandrDisplay::currentSize() {
    const int screen = DefaultScreen(display_);
    if (!hasCrtcs_)
        return ScreenSize{DisplayWidth(display_, screen), DisplayHeight(display_, screen)};
    Resources resources(XRRGetScreenResourcesCurrent(display_, rootOf(display_)));
    if (!resources)
        return std::nullopt;
    const PrimaryOutput output = primaryOutput(display_, *resources);
    if (!output.info || output.info->crtc == None)
        return std::nullopt;
    CrtcInfo crtc(XRRGetCrtcInfo(display_, resources.get(), output.info->crtc));
    if (!crtc || crtc->mode == None)
        return std::nullopt;
    return ScreenSize{static_cast<int>(crtc->width), static_cast<int>(crtc->height)};
}

std::optional<int> XRandrDisplay::fixedDepth() {
    return DefaultDepth(display_, DefaultScreen(display_));
}

void XRandrDisplay::change(const DisplayMode& wanted) {
    if (isXWayland_) {
        lastChange_ = ChangeOutcome::NeedsX11Session;
        return;
    }
    lastChange_ = changeCrtc(wanted) ? ChangeOutcome::Accepted : ChangeOutcome::Refused;
}

bool XRandrDisplay::changeCrtc(const DisplayMode& wanted) {
    const int screen = DefaultScreen(display_);
    if (!hasCrtcs_ || wanted.bits != DefaultDepth(display_, screen) || wanted.width <= 0 ||
        wanted.height <= 0)
        return false;
    const Window root = rootOf(display_);
    ServerGrab grab(display_);
    Resources resources(XRRGetScreenResourcesCurrent(display_, root));
    if (!resources)
        return false;
    const PrimaryOutput output = primaryOutput(display_, *resources);
    if (!output.info)
        return false;

    // The output's CRTC, or a free one it can drive when the output is off.
    RRCrtc crtcId = output.info->crtc;
    for (int i = 0; crtcId == None && i < output.info->ncrtc; ++i) {
        CrtcInfo candidate(XRRGetCrtcInfo(display_, resources.get(), output.info->crtcs[i]));
        if (candidate && candidate->noutput == 0)
            crtcId = output.info->crtcs[i];
    }
    if (crtcId == None)
        return false;
    CrtcInfo crtc(XRRGetCrtcInfo(display_, resources.get(), crtcId));
    if (!crtc)
        return false;

    // Among the modes of that size: the current rate when offered, else the highest.
    const XRRModeInfo* current = crtc->mode != None ? findMode(*resources, crtc->mode) : nullptr;
    const double currentRate = current ? refreshRate(*current) : 0;
    const XRRModeInfo* chosen = nullptr;
    bool chosenAtCurrentRate = false;
    for (int i = 0; i < output.info->nmode; ++i) {
        const XRRModeInfo* info = findMode(*resources, output.info->modes[i]);
        if (!info || static_cast<int>(info->width) != wanted.width ||
            static_cast<int>(info->height) != wanted.height)
            continue;
        const bool atCurrentRate = current && std::abs(refreshRate(*info) - currentRate) < 0.5;
        if (!chosen || (atCurrentRate && !chosenAtCurrentRate) ||
            (atCurrentRate == chosenAtCurrentRate && refreshRate(*info) > refreshRate(*chosen))) {
            chosen = info;
            chosenAtCurrentRate = atCurrentRate;
        }
    }
    if (!chosen)
        return false;

    // The screen must hold every lit CRTC, ours at its new size.
    const Rotation rotation = crtc->mode != None ? crtc->rotation : RR_Rotate_0;
    const int width = swapsAxes(rotation) ? wanted.height : wanted.width;
    const int height = swapsAxes(rotation) ? wanted.width : wanted.height;
    const int x = crtc->mode != None ? crtc->x : 0;
    const int y = crtc->mode != None ? crtc->y : 0;
    int screenWidth = x + width;
    int screenHeight = y + height;
    for (int i = 0; i < resources->ncrtc; ++i) {
        if (resources->crtcs[i] == crtcId)
            continue;
        CrtcInfo other(XRRGetCrtcInfo(display_, resources.get(), resources->crtcs[i]));
        if (other && other->mode != None) {
            screenWidth = std::max(screenWidth, other->x + static_cast<int>(other->width));
            screenHeight = std::max(screenHeight, other->y + static_cast<int>(other->height));
        }
    }
    int minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;
    if (!XRRGetScreenSizeRange(display_, root, &minWidth, &minHeight, &maxWidth, &maxHeight) ||
        screenWidth < minWidth || screenHeight < minHeight || screenWidth > maxWidth ||
        screenHeight > maxHeight)
        return false;

    // The root's own geometry: the Display's cached screen size is only
    // refreshed by events this program never reads.
    Window rootReturn = None;
    int rootX = 0, rootY = 0;
    unsigned rootWidth = 0, rootHeight = 0, border = 0, depth = 0;
    if (!XGetGeometry(display_, root, &rootReturn, &rootX, &rootY, &rootWidth, &rootHeight, &border,
                      &depth))
        return false;
    const int oldWidth = static_cast<int>(rootWidth);
    const int oldHeight = static_cast<int>(rootHeight);
    const int oldWidthMm = DisplayWidthMM(display_, screen);
    const int oldHeightMm = DisplayHeightMM(display_, screen);
    // Keeps the dots per inch the screen had (96 when it had no size).
    auto millimetres = [](int pixels, int oldPixels, int oldMm) {
        return oldMm > 0 && oldPixels > 0
                   ? static_cast<int>(std::lround(static_cast<double>(pixels) * oldMm / oldPixels))
                   : static_cast<int>(std::lround(pixels * 25.4 / 96));
    };
    auto setScreenSize = [&](int w, int h) {
        ErrorTrap trap(display_);
        XRRSetScreenSize(display_, root, w, h, millimetres(w, oldWidth, oldWidthMm),
                         millimetres(h, oldHeight, oldHeightMm));
        return !trap.failed();
    };

    // Grow first so the new mode fits, shrink afterwards so the old one still did.
    const int grownWidth = std::max(oldWidth, screenWidth);
    const int grownHeight = std::max(oldHeight, screenHeight);
    const bool grows = grownWidth != oldWidth || grownHeight != oldHeight;
    if (grows && !setScreenSize(grownWidth, grownHeight))
        return false;

    RROutput outputs[1] = {output.id};
    ErrorTrap trap(display_);
    const Status status =
        crtc->mode != None ? XRRSetCrtcConfig(display_, resources.get(), crtcId, CurrentTime, x, y,
                                              chosen->id, rotation, crtc->outputs, crtc->noutput)
                           : XRRSetCrtcConfig(display_, resources.get(), crtcId, CurrentTime, x, y,
                                              chosen->id, rotation, outputs, 1);
    if (status != RRSetConfigSuccess || trap.failed()) {
        if (grows)
            setScreenSize(oldWidth, oldHeight);
        return false;
    }
    if (screenWidth != grownWidth || screenHeight != grownHeight)
        setScreenSize(screenWidth, screenHeight); // the mode is in effect either way
    return true;
}

} // namespace vorlane::resolution
