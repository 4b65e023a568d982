// RandR calls behind the display layer, with the X library's objects in small owners.
#include "resolution/displays/xrandr_display.h"

#include "resolution/rules/output_planner.h"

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

// RandR's rotation and reflection as wl_output numbers transforms: the
// rotation by quarters, 4-7 when flipped. Only whether it turns a quarter
// matters to the plan; the CRTC keeps its own value.
int transformOf(Rotation rotation) {
    int quarters = 0;
    if (rotation & RR_Rotate_90)
        quarters = 1;
    else if (rotation & RR_Rotate_180)
        quarters = 2;
    else if (rotation & RR_Rotate_270)
        quarters = 3;
    return quarters + ((rotation & (RR_Reflect_X | RR_Reflect_Y)) ? 4 : 0);
}

Output outputOf(const CrtcConfig& crtc) {
    Output output;
    output.lit = true;
    output.x = crtc.x;
    output.y = crtc.y;
    output.layoutSize = LogicalSize{crtc.width, crtc.height};
    output.transform = transformOf(crtc.rotation);
    return output;
}

} // namespace

struct XRandrDisplay::Snapshot {
    Resources resources;
    PrimaryOutput primary;
    std::vector<RRMode> modeIds;      // of the primary's modes, in the model's order
    std::optional<CrtcConfig> before; // the primary's CRTC, or a free one to light it
    std::vector<CrtcConfig> others;   // the other lit CRTCs, in the model's order after it
};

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
}

XRandrDisplay::~XRandrDisplay() {
    snapshot_.reset(); // its X objects go before the connection
    XCloseDisplay(display_);
}

std::optional<OutputModel> XRandrDisplay::read() {
    snapshot_.reset();
    const int screen = DefaultScreen(display_);
    OutputModel model;
    model.sizesTurned = true;
    model.layoutScaled = false;
    model.depth = DefaultDepth(display_, screen);
    model.canChangeSize = !isXWayland_;
    if (!hasCrtcs_) {
        // Before RandR 1.2: the screen's size, and no mode to change to.
        Output screenOutput;
        screenOutput.lit = true;
        screenOutput.currentSize =
            ScreenSize{DisplayWidth(display_, screen), DisplayHeight(display_, screen)};
        model.outputs.push_back(screenOutput);
        model.primary = 0;
        return model;
    }
    auto snapshot = std::make_unique<Snapshot>();
    snapshot->resources.reset(XRRGetScreenResourcesCurrent(display_, rootOf(display_)));
    if (!snapshot->resources)
        return std::nullopt;
    XRRScreenResources& resources = *snapshot->resources;
    snapshot->primary = primaryOutput(display_, resources);
    const XRROutputInfo* info = snapshot->primary.info.get();
    if (!info) {
        snapshot_ = std::move(snapshot);
        return model; // no output connected
    }
    // Older XWayland servers lack the extension but name their outputs so.
    if (std::string_view(info->name).starts_with("XWAYLAND"))
        model.canChangeSize = false;

    snapshot->before = chooseCrtc(display_, resources, snapshot->primary);
    const CrtcConfig* crtc = snapshot->before ? &*snapshot->before : nullptr;
    Output primary;
    primary.name = info->name;
    for (int i = 0; i < info->nmode; ++i) {
        const XRRModeInfo* mode = findMode(resources, info->modes[i]);
        if (!mode)
            continue;
        const int refresh = static_cast<int>(std::lround(refreshRate(*mode) * 1000));
        if (crtc && crtc->mode == mode->id) {
            primary.mode = primary.modes.size();
            primary.currentSize =
                ScreenSize{static_cast<int>(mode->width), static_cast<int>(mode->height)};
            primary.currentRefreshMilliHz = refresh;
        }
        primary.modes.push_back(
            {static_cast<int>(mode->width), static_cast<int>(mode->height), refresh, false, {}, 0});
        snapshot->modeIds.push_back(mode->id);
    }
    if (crtc && crtc->mode != None) {
        primary.lit = true;
        primary.x = crtc->x;
        primary.y = crtc->y;
        primary.layoutSize = LogicalSize{crtc->width, crtc->height};
        primary.transform = transformOf(crtc->rotation);
        if (!primary.currentSize) {
            // A mode the output does not list (another output's, say).
            const XRRModeInfo* mode = findMode(resources, crtc->mode);
            const bool swaps = swapsAxes(crtc->rotation);
            primary.currentSize =
                mode ? ScreenSize{static_cast<int>(mode->width), static_cast<int>(mode->height)}
                     : ScreenSize{swaps ? crtc->height : crtc->width,
                                  swaps ? crtc->width : crtc->height};
        }
    }
    model.outputs.push_back(std::move(primary));
    model.primary = 0;

    snapshot->others = otherLitCrtcs(display_, resources, crtc ? crtc->id : None);
    for (const CrtcConfig& other : snapshot->others)
        model.outputs.push_back(outputOf(other));
    snapshot_ = std::move(snapshot);
    return model;
}

ApplyResult XRandrDisplay::apply(const OutputModel& planned) {
    const Output* primary = planned.primaryOutput();
    if (!snapshot_ || !snapshot_->before || !primary || !primary->mode ||
        *primary->mode >= snapshot_->modeIds.size() ||
        planned.outputs.size() != snapshot_->others.size() + 1)
        return ApplyResult::Refused;
    XRRScreenResources& resources = *snapshot_->resources;
    const CrtcConfig& before = *snapshot_->before;
    const Window root = rootOf(display_);
    // Holds the server so that no other client changes the screen between our
    // calls; a change made since the read makes RandR refuse ours.
    ServerGrab grab(display_);

    CrtcConfig after = before;
    after.mode = snapshot_->modeIds[*primary->mode];
    const auto shown = rectOf(planned, *primary);
    if (!shown)
        return ApplyResult::Refused;
    after.width = shown->width;
    after.height = shown->height;

    std::vector<CrtcConfig> moved;
    for (std::size_t i = 0; i < snapshot_->others.size(); ++i) {
        const Output& other = planned.outputs[i + 1];
        const CrtcConfig& was = snapshot_->others[i];
        if (other.x == was.x && other.y == was.y)
            continue;
        moved.push_back(was);
        moved.back().x = other.x;
        moved.back().y = other.y;
    }
    const ScreenExtent needed = planned.extent;
    if (!fitsScreenSizeRange(display_, root, needed))
        return ApplyResult::Refused;

    // Grow first so that every step fits, shrink afterwards.
    ScreenSizer screen(display_, root);
    if (!screen.known())
        return ApplyResult::Refused;
    if (!screen.set({std::max(screen.old().width, needed.width),
                     std::max(screen.old().height, needed.height)}))
        return ApplyResult::Refused;
    if (!applyLayout(display_, resources, before, after, snapshot_->others, moved)) {
        screen.restore();
        return ApplyResult::Refused;
    }
    screen.set(needed); // the mode is in effect either way
    return ApplyResult::Applied;
}

} // namespace vorlane::resolution
