// Asks for the keyboard for a window once its first frame is on the screen.
#pragma once

class QWidget;

namespace vorlane {

class CallQueue;

// Each time the top-level widget is shown, asks again for the activation once
// its window is exposed. Under Wayland the request Qt sends when the window is
// shown reaches the compositor before the window has a frame, and a compositor
// may drop it: sway does, and gives no focus of its own to a window opened over
// a full-screen one, so a dialog over the full-screen viewer would open without
// the keyboard. Elsewhere Qt's own request is enough and nothing is added.
void activateWhenExposed(QWidget* window);

// The same, and once the window is exposed it is also activated through the
// compositor's list of windows where it offers one (see
// listed_toplevel_activation.h), on the call queue: sway by default grants no
// window's own request, and a window opened over a full-screen one would still
// go without the keyboard.
void activateWhenExposed(QWidget* window, CallQueue& calls);

} // namespace vorlane
