// A write-only GMime stream that hands its output to a descriptor in large blocks.
#pragma once

#include "sendora/platform/gobject_ptr.h"

#include <chrono>
#include <cstddef>
#include <gmime/gmime.h>

namespace vorlane::sendora {

// GMime writes an encoded attachment in pieces of a few KiB; written straight to a
// descriptor, each piece is a system call of its own (and, into a pipe, wakes
// the reader once). This stream gathers the pieces and writes `blockSize`
// bytes at a time (the rest on flush). The descriptor stays open. A failed
// write fails that call and every later one; so does a write due once
// `deadline` has passed, which stops the encoding of a large message there.
GObjectPtr<GMimeStream> blockOutputStream(
    int fd, std::size_t blockSize = 256 * 1024,
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max());

} // namespace vorlane::sendora
