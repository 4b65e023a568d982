// A write-only GMime stream that hands its output to a descriptor in large blocks.
#pragma once

#include "sendora/gobject_ptr.h"

#include <cstddef>
#include <gmime/gmime.h>

namespace vorlane::sendora {

// GMime writes an encoded part in pieces of a few KiB; written straight into a
// pipe or socket, each piece wakes the reader once. This stream gathers the
// pieces and writes `blockSize` bytes at a time (the rest on flush). The
// descriptor stays open. A failed write fails that call and every later one.
GObjectPtr<GMimeStream> blockOutputStream(int fd, std::size_t blockSize = 256 * 1024);

} // namespace vorlane::sendora
