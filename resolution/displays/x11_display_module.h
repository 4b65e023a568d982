// The entry point of the RandR layer's module, which the programs load only
// when they switch an X screen.
#pragma once

#include "resolution/rules/output_model.h"

namespace vorlane::resolution {

// The module's file name, beside the programs.
inline constexpr const char* x11DisplayModule = "x11_display.so";
inline constexpr const char* x11DisplayEntry = "vorlane_open_x11_display";

// XRandrDisplay::open(): the display named by DISPLAY, or null when it is
// unset or unreachable; the caller owns the layer, and keeps the module
// loaded while it lives.
using OpenX11Display = OutputLayer* (*)();

} // namespace vorlane::resolution
