// What a window manager asks of a window, for program tests on displays that
// run none (a _NET_WM_PING, the close box's WM_DELETE_WINDOW), and the text a
// mouse selection picked.
#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace vorlane::sendora::testing {

// Sends a _NET_WM_PING to the window and waits for its answer on the root
// window, as a window manager does to tell a frozen program. True when the
// answer came within the time-out.
bool answersPing(const std::string& display, unsigned long window,
                 std::chrono::milliseconds timeout);

// The text of the PRIMARY selection (what the last mouse selection picked),
// as UTF-8; nothing when no program owns it or it did not answer in time.
std::optional<std::string> primarySelection(const std::string& display,
                                            std::chrono::milliseconds timeout);

// Asks the window to close, as a window manager's close box does.
bool askToClose(const std::string& display, unsigned long window);

} // namespace vorlane::sendora::testing
