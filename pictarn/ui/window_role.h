// The accessible role of the program's top-level windows.
#pragma once

namespace vorlane::pictarn {

// Makes the viewer and the renamer report the role of a window (Qt gives a
// plain widget the role of a client area, which a screen reader does not
// take for a window). Safe to call more than once.
void reportWindowRoles();

} // namespace vorlane::pictarn
