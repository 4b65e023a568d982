// How a run of either program ended: the exit status the host tests, and the line said on standard
// error.
#pragma once

#include <string>

namespace vorlane::resolution {

class Form1;

enum class ExitStatus : int {
    Applied = 0,             // the display took the wanted size
    NoDisplay = 1,           // DISPLAY unset or unreachable
    NoWantedSize = 2,        // the settings file is missing or unreadable, or lacks X or Y
    SizeNotOffered = 3,      // the display offers no such size (at the depth used)
    SettingsNotWritable = 4, // the size to come back to could not be saved (or its file read)
    ChangeRefused = 5,       // the display refused the mode and stayed as it was
    NoSizeChanges = 6,       // the session takes no size: an XWayland server, or a compositor
                             // without an interface to change sizes
    DisplayLost = 7,       // the X server or the compositor went away before any change reached it
    NoScreenSize = 8,      // the size in effect could not be read (no screen lit)
    ChangeUnconfirmed = 9, // the compositor had the change, then went away or stopped answering:
                           // the change may still apply
};

struct RunOutcome {
    ExitStatus status = ExitStatus::Applied;
    std::string message; // one French line; empty on success
};

RunOutcome noDisplayOutcome();
RunOutcome displayLostOutcome();
// The same three in a Wayland session (WAYLAND_DISPLAY set).
RunOutcome noCompositorOutcome();
RunOutcome compositorLostOutcome();
// The compositor went away or stopped answering after it was sent the change.
RunOutcome changeUnconfirmedOutcome();
RunOutcome noSizeInterfaceOutcome();
// The GNOME layer's module could not be loaded from beside the program.
RunOutcome noGnomeModuleOutcome();
// Nor the RandR layer's, on an X display.
RunOutcome noX11ModuleOutcome();

// The display cannot change sizes at all (DisplayLayer::canChangeSize()).
RunOutcome noSizeChangesOutcome();

// The settings file at `path` is there but cannot be read as one (a link, not
// a regular file, too large), with the status the caller gives it.
RunOutcome unreadableSettingsOutcome(ExitStatus status, const std::string& path);

// The outcome of a start-up that has run its steps with the wanted size read
// from the settings file at `wantedFrom`.
RunOutcome outcomeOfRun(Form1& form, const std::string& wantedWidth,
                        const std::string& wantedHeight, const std::string& wantedFrom);

} // namespace vorlane::resolution
