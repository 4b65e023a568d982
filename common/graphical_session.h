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

} // namespace vorlane
