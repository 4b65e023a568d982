// The RandR layer's module: the one function the programs look up in it.
#include "resolution/displays/x11_display_module.h"

#include "resolution/displays/xrandr_display.h"
#include "resolution/rules/run_outcome.h"

#include <X11/Xlib.h>
#include <cstdio>
#include <unistd.h>

namespace {

// The X library calls this when the server goes away and ends the program if
// it returns; ending here gives the host a status of its own instead.
int onDisplayLost(Display*) {
    const vorlane::resolution::RunOutcome lost = vorlane::resolution::displayLostOutcome();
    std::fprintf(stderr, "%s\n", lost.message.c_str());
    std::fflush(stderr);
    _exit(static_cast<int>(lost.status));
}

} // namespace

extern "C" __attribute__((visibility("default"))) vorlane::resolution::OutputLayer*
vorlane_open_x11_display() {
    using namespace vorlane::resolution;
    static_assert(std::is_same_v<decltype(&vorlane_open_x11_display), OpenX11Display>);
    XSetIOErrorHandler(onDisplayLost);
    return XRandrDisplay::open().release();
}
