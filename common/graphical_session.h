// Whether a windowed program can reach a graphical session, asked before Qt
// starts: without one Qt aborts with advice meant for another platform.
#pragma once

namespace vorlane {

// The exit status of a windowed program started without a graphical session.
inline constexpr int noGraphicalSession = 1;

// 0 when the display that Qt will use can be reached (or when Qt is told to
// draw somewhere that needs none, such as offscreen). Else prints one French
// line on standard error, naming the program, and returns noGraphicalSession.
// The platform is Qt's: "-platform" among the arguments, else
// QT_QPA_PLATFORM, else Wayland (WAYLAND_DISPLAY, or a Wayland session's
// default socket) or X11 ("-display" among the arguments, else DISPLAY),
// whichever answers.
int checkGraphicalSession(const char* program, int argc, char** argv);

// GNOME's compositor (mutter) places a dialog over its window only when the
// window describes itself through mutter's own protocol (gtk_shell1), which
// Qt's Wayland platform does not speak: there the boxes, dialogs and the
// renamer open at the corner of the screen or below their window. Its X11
// windows it places, stacks and focuses by their transient-for hint, as on
// an X desktop. So when no platform is asked for ("-platform" or
// QT_QPA_PLATFORM), the Wayland compositor offers gtk_shell1 and the X
// display (XWayland) answers, sets QT_QPA_PLATFORM to xcb and returns true;
// the caller unsets it once Qt has started, so that no program it starts
// inherits the choice. Else changes nothing and returns false.
bool preferXWaylandUnderGnome(int argc, char** argv);

} // namespace vorlane
