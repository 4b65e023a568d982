// RandR calls behind the display layer, with the X library's objects in small owners.
#include "resolution/displays/xrandr_display.h"

#include "resolution/rules/output_layout.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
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

// How one CRTC is set up: what RRSetCrtcConfig takes, and the size it covers
// on the screen (after rotation).
struct CrtcConfig {
    RRCrtc id = None;
    int x = 0;
    int y = 0;
    RRMode mode = None;
    Rotation rotation = RR_Rotate_0;
    std::vector<RROutput> outputs;
    int width = 0;
    int height = 0;

    OutputRect rect() const { return {x, y, width, height}; }
};

std::optional<CrtcConfig> crtcConfig(Display* display, XRRScreenResources& resources, RRCrtc id) {
    CrtcInfo info(XRRGetCrtcInfo(display, &resources, id));
    if (!info)
        return std::nullopt;
    return CrtcConfig{id,
                      info->x,
                      info->y,
                      info->mode,
                      info->rotation,
                      std::vector<RROutput>(info->outputs, info->outputs + info->noutput),
                      static_cast<int>(info->width),
                      static_cast<int>(info->height)};
}

// The output's CRTC, or a free one it can drive when the output is off (its
// mode None then, to be lit at the top-left corner, unrotated).
std::optional<CrtcConfig> chooseCrtc(Display* display, XRRScreenResources& resources,
                                     const PrimaryOutput& output) {
    if (output.info->crtc != None)
        return crtcConfig(display, resources, output.info->crtc);
    for (int i = 0; i < output.info->ncrtc; ++i) {
        CrtcInfo candidate(XRRGetCrtcInfo(display, &resources, output.info->crtcs[i]));
        if (candidate && candidate->noutput == 0)
            return CrtcConfig{output.info->crtcs[i], 0, 0, None, RR_Rotate_0, {output.id}, 0, 0};
    }
    return std::nullopt;
}

// Among the output's modes of that size (before rotation): the one at the
// rate in effect when it is offered, else the one at the highest rate.
const XRRModeInfo* chooseModeByRate(const XRRScreenResources& resources,
                                    const XRROutputInfo& output, const CrtcConfig& crtc,
                                    int modeWidth, int modeHeight) {
    const XRRModeInfo* current = crtc.mode != None ? findMode(resources, crtc.mode) : nullptr;
    const double currentRate = current ? refreshRate(*current) : 0;
    const XRRModeInfo* chosen = nullptr;
    bool chosenAtCurrentRate = false;
    for (int i = 0; i < output.nmode; ++i) {
        const XRRModeInfo* info = findMode(resources, output.modes[i]);
        if (!info || static_cast<int>(info->width) != modeWidth ||
            static_cast<int>(info->height) != modeHeight)
            continue;
        const bool atCurrentRate = current && std::abs(refreshRate(*info) - currentRate) < 0.5;
        if (!chosen || (atCurrentRate && !chosenAtCurrentRate) ||
            (atCurrentRate == chosenAtCurrentRate && refreshRate(*info) > refreshRate(*chosen))) {
            chosen = info;
            chosenAtCurrentRate = atCurrentRate;
        }
    }
    return chosen;
}

// Every lit CRTC but the one named.
std::vector<CrtcConfig> otherLitCrtcs(Display* display, XRRScreenResources& resources,
                                      RRCrtc except) {
    std::vector<CrtcConfig> others;
    for (int i = 0; i < resources.ncrtc; ++i) {
        if (resources.crtcs[i] == except)
            continue;
        if (auto config = crtcConfig(display, resources, resources.crtcs[i]);
            config && config->mode != None)
            others.push_back(std::move(*config));
    }
    return others;
}

bool applyCrtc(Display* display, XRRScreenResources& resources, CrtcConfig config) {
    ErrorTrap trap(display);
    const Status status = XRRSetCrtcConfig(
        display, &resources, config.id, CurrentTime, config.x, config.y, config.mode,
        config.rotation, config.outputs.data(), static_cast<int>(config.outputs.size()));
    return status == RRSetConfigSuccess && !trap.failed();
}

// The screen (root window) size, changed at the dots per inch it had (96
// when it had no physical size), and put back on request.
class ScreenSizer {
public:
    ScreenSizer(Display* display, Window root) : display_(display), root_(root) {
        // The root's own geometry: the Display's cached screen size is only
        // refreshed by events this program never reads.
        Window rootReturn = None;
        int x = 0, y = 0;
        unsigned width = 0, height = 0, border = 0, depth = 0;
        known_ = XGetGeometry(display_, root_, &rootReturn, &x, &y, &width, &height, &border,
                              &depth) != 0;
        old_ = {static_cast<int>(width), static_cast<int>(height)};
        const int screen = DefaultScreen(display_);
        oldWidthMm_ = DisplayWidthMM(display_, screen);
        oldHeightMm_ = DisplayHeightMM(display_, screen);
    }

    bool known() const { return known_; }
    ScreenExtent old() const { return old_; }

    bool set(ScreenExtent size) {
        if (size == current())
            return true;
        ErrorTrap trap(display_);
        XRRSetScreenSize(display_, root_, size.width, size.height,
                         millimetres(size.width, old_.width, oldWidthMm_),
                         millimetres(size.height, old_.height, oldHeightMm_));
        if (trap.failed())
            return false;
        current_ = size;
        return true;
    }

    void restore() { set(old_); }

private:
    static int millimetres(int pixels, int oldPixels, int oldMm) {
        return oldMm > 0 && oldPixels > 0
                   ? static_cast<int>(std::lround(static_cast<double>(pixels) * oldMm / oldPixels))
                   : static_cast<int>(std::lround(pixels * 25.4 / 96));
    }
    ScreenExtent current() const { return current_ ? *current_ : old_; }

    Display* display_;
    Window root_;
    bool known_ = false;
    ScreenExtent old_;
    std::optional<ScreenExtent> current_;
    int oldWidthMm_ = 0;
    int oldHeightMm_ = 0;
};

// The other lit CRTCs that move when the primary goes from `before` to
// `after`, at their new places: those beside its right or bottom edge.
std::vector<CrtcConfig> followersOf(const CrtcConfig& before, const CrtcConfig& after,
                                    const std::vector<CrtcConfig>& others) {
    if (before.mode == None)
        return {}; // an output being lit has no neighbours yet
    std::vector<OutputRect> rects;
    for (const CrtcConfig& other : others)
        rects.push_back(other.rect());
    rects = followPrimaryEdges(before.rect(), after.width, after.height, std::move(rects));
    std::vector<CrtcConfig> moved;
    for (std::size_t i = 0; i < others.size(); ++i) {
        if (rects[i] == others[i].rect())
            continue;
        moved.push_back(others[i]);
        moved.back().x = rects[i].x;
        moved.back().y = rects[i].y;
    }
    return moved;
}

// The screen that holds the primary as `after` and every other lit CRTC,
// each follower at its new place.
ScreenExtent neededExtent(const CrtcConfig& after, const std::vector<CrtcConfig>& others,
                          const std::vector<CrtcConfig>& moved) {
    std::vector<OutputRect> rects{after.rect()};
    for (const CrtcConfig& other : others) {
        const auto follower = std::find_if(moved.begin(), moved.end(),
                                           [&](const CrtcConfig& m) { return m.id == other.id; });
        rects.push_back(follower != moved.end() ? follower->rect() : other.rect());
    }
    return extentOf(rects);
}

// Sets the primary's CRTC, then each follower's; when one is refused, puts
// back those already set (the primary too) and says no.
bool applyLayout(Display* display, XRRScreenResources& resources, const CrtcConfig& before,
                 const CrtcConfig& after, const std::vector<CrtcConfig>& others,
                 const std::vector<CrtcConfig>& moved) {
    if (!applyCrtc(display, resources, after))
        return false;
    for (std::size_t i = 0; i < moved.size(); ++i) {
        if (applyCrtc(display, resources, moved[i]))
            continue;
        for (std::size_t j = 0; j < i; ++j) {
            for (const CrtcConfig& other : others) {
                if (other.id == moved[j].id)
                    applyCrtc(display, resources, other);
            }
        }
        if (before.mode != None)
            applyCrtc(display, resources, before);
        return false;
    }
    return true;
}

bool fitsScreenSizeRange(Display* display, Window root, ScreenExtent size) {
    int minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;
    return XRRGetScreenSizeRange(display, root, &minWidth, &minHeight, &maxWidth, &maxHeight) &&
           size.width >= minWidth && size.height >= minHeight && size.width <= maxWidth &&
           size.height <= maxHeight;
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
        // Sizes as the screen shows them: a rotated output swaps each mode's sides.
        CrtcInfo crtc(output.info && output.info->crtc != None
                          ? XRRGetCrtcInfo(display_, resources.get(), output.info->crtc)
                          : nullptr);
        const bool swaps = crtc && crtc->mode != None && swapsAxes(crtc->rotation);
        for (int i = 0; output.info && i < output.info->nmode; ++i) {
            if (const XRRModeInfo* info = findMode(*resources, output.info->modes[i])) {
                const int width = static_cast<int>(info->width);
                const int height = static_cast<int>(info->height);
                modes_.push_back({swaps ? height : width, swaps ? width : height, depth});
            }
        }
    }
    return modeAt(modes_, index);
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
    if (!hasCrtcs_ || wanted.bits != DefaultDepth(display_, DefaultScreen(display_)) ||
        wanted.width <= 0 || wanted.height <= 0)
        return false;
    const Window root = rootOf(display_);
    ServerGrab grab(display_);
    Resources resources(XRRGetScreenResourcesCurrent(display_, root));
    if (!resources)
        return false;
    const PrimaryOutput output = primaryOutput(display_, *resources);
    if (!output.info)
        return false;
    const auto before = chooseCrtc(display_, *resources, output);
    if (!before)
        return false;

    // The wanted size is the one seen on the screen: a rotated output shows
    // its mode's width as its height.
    const bool swaps = swapsAxes(before->rotation);
    const XRRModeInfo* mode =
        chooseModeByRate(*resources, *output.info, *before, swaps ? wanted.height : wanted.width,
                         swaps ? wanted.width : wanted.height);
    if (!mode)
        return false;
    CrtcConfig after = *before;
    after.mode = mode->id;
    after.width = wanted.width;
    after.height = wanted.height;

    // Outputs beside the primary's right or bottom edge stay beside it.
    const std::vector<CrtcConfig> others = otherLitCrtcs(display_, *resources, before->id);
    const std::vector<CrtcConfig> moved = followersOf(*before, after, others);
    const ScreenExtent needed = neededExtent(after, others, moved);
    if (!fitsScreenSizeRange(display_, root, needed))
        return false;

    // Grow first so that every step fits, shrink afterwards.
    ScreenSizer screen(display_, root);
    if (!screen.known())
        return false;
    if (!screen.set({std::max(screen.old().width, needed.width),
                     std::max(screen.old().height, needed.height)}))
        return false;
    if (!applyLayout(display_, *resources, *before, after, others, moved)) {
        screen.restore();
        return false;
    }
    screen.set(needed); // the mode is in effect either way
    return true;
}

} // namespace vorlane::resolution
