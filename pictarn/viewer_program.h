// What pictarn does once it knows its picture, the same on every system.
#pragma once

#include "common/fixed_places.h"
#include "pictarn/platform/file_system.h"

#include <QApplication>
#include <QByteArray>
#include <optional>

namespace vorlane::pictarn {

// Sets the application up (French texts, Enter on buttons, the desktop's
// font size, the icon), shows the full-screen viewer over files with the
// real picture loader and message boxes, runs it until it ends, and ends
// the process with its status. picture, when given, stands in place of
// photo.txt's content.
[[noreturn]] void runViewer(QApplication& app, FileSystem& files, const vorlane::Places& places,
                            std::optional<QByteArray> picture);

} // namespace vorlane::pictarn
