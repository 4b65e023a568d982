// The entry point of the GNOME layer's module, which the programs load only in a GNOME session.
#pragma once

#include "resolution/rules/output_model.h"

namespace vorlane::resolution {

// The module's file name, beside the programs.
inline constexpr const char* gnomeDisplayModule = "gnome_display.so";
inline constexpr const char* gnomeDisplayEntry = "vorlane_open_gnome_display";

// MutterDisplay::open() for the compositor with that process id (0: not
// known); the caller owns the layer, and keeps the module loaded while it lives.
using OpenGnomeDisplay = OutputLayer* (*)(int compositorPid);

} // namespace vorlane::resolution
