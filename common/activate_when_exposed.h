// Asks for the keyboard for a window once its first frame is on the screen.
#pragma once

class QWidget;

namespace vorlane {

// Each time the top-level widget is shown, asks again for the activation once
// its window is exposed. Under Wayland the request Qt sends when the window is
// shown reaches the compositor before the window has a frame, and a compositor
// may drop it: sway does, and gives no focus of its own to a window opened over
// a full-screen one, so a dialog over the full-screen viewer would open without
// the keyboard. Elsewhere Qt's own request is enough and nothing is added.
void activateWhenExposed(QWidget* window);

} // namespace vorlane
