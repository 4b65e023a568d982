// Where the suite's fixed places lie on this system.
#pragma once

#include <QString>

namespace vorlane {

// The folder that stands for the system drive's root: $VORLANE_ROOT when set,
// else the user's home folder. Always ends with "/".
QString systemRootFolder();

// Maps a fixed Windows-style path onto this system, so that callers keep the
// texts and the join rule they were written with: the drive "C:\" (any letter
// case) becomes systemRootFolder() and every backslash becomes "/". A folder
// text without its trailing backslash stays without one: "C:\vorlane" maps to
// "<root>/vorlane", which glued to "Email.txt" names "<root>/vorlaneEmail.txt".
QString fromWindowsPath(const QString& windowsPath);

// The folder of the running program, ending with "/".
QString programFolder();

} // namespace vorlane
