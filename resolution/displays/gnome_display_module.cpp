// The GNOME layer's module: the one function the programs look up in it.
#include "resolution/displays/gnome_display_module.h"

#include "resolution/displays/mutter_display.h"

extern "C" __attribute__((visibility("default"))) vorlane::resolution::OutputLayer*
vorlane_open_gnome_display(int compositorPid) {
    using namespace vorlane::resolution;
    static_assert(std::is_same_v<decltype(&vorlane_open_gnome_display), OpenGnomeDisplay>);
    auto layer =
        MutterDisplay::open(compositorPid > 0 ? std::optional<pid_t>(compositorPid) : std::nullopt);
    return layer.release();
}
