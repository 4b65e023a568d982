// The keyboard for one of the program's windows, asked through the compositor's window list.
#pragma once

#include <chrono>
#include <string>

namespace vorlane {

// Under a compositor that lists its windows to its clients (wlroots' foreign
// toplevel management: sway, labwc, wayfire), finds the window of that title
// and application id and asks for it to be activated for the seat, as a task
// bar does when the user picks a window. sway's out-of-the-box answer to a
// window's own activation request is only to mark it urgent, and it gives no
// focus to a window mapped over a full-screen one, even a transient of it;
// a task bar's request it grants. The window must be mapped already: it is
// waited for up to the bound, as is each answer of the compositor. Several
// windows of the same title and id (two instances of the program) are told
// apart by the order the compositor announced them: the last one is taken.
// Returns true once the request has reached the compositor; false without a
// compositor, without that list, or when no such window came up in time.
// Blocks for up to about the bound: run it off the window's thread.
bool activateListedToplevel(const std::string& title, const std::string& appId,
                            std::chrono::milliseconds bound);

} // namespace vorlane
