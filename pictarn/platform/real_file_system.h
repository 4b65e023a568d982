// The system's own files-and-folders seam, for code that runs on either system.
#pragma once

#include "common/fixed_places.h"
#include "pictarn/platform/file_system.h"

#include <memory>

namespace vorlane::pictarn {

// The real file system of the system built for (POSIX or Windows).
std::unique_ptr<FileSystem> makeRealFileSystem(const vorlane::Places& places);

} // namespace vorlane::pictarn
