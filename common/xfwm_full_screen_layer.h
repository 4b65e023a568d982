// Keeps a full-screen window above xfwm4's panels while one of its own windows has the keyboard.
#pragma once

class QWidget;

namespace vorlane {

// xfwm4 (XFCE) lifts a full-screen window over the panels only while that
// window itself has the keyboard: the moment a window of its own, even a
// transient one such as the renamer, takes the focus, the full-screen window
// and its transients drop back among the ordinary windows and the panels
// cover them. Under xfwm4 (and no other window manager), each time a
// transient of the full-screen window takes the keyboard, this asks xfwm4 to
// keep the window above (_NET_WM_STATE_ABOVE, a layer over the panels there)
// and to restack it over that transient, which keeps the transient on top and
// the keyboard where it is; once the program no longer has the keyboard the
// request is withdrawn, so that other programs' windows come over it again.
void keepFullScreenOverXfwmPanels(QWidget* fullScreenWindow);

} // namespace vorlane
