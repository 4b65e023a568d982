// Inputs the rows make for themselves at run time: pictures, opaque files, folders of files.
#pragma once

#include <cstdint>
#include <string>

namespace vorlane::bench {

// A JPEG of width x height with a colour gradient under fine noise, the way a
// camera picture resists compression; written with Qt. Throws on failure.
void writeNoisyJpeg(const std::string& path, int width, int height);

// size bytes of pseudo-random data (incompressible, like a zip or a photo).
void writeRandomFile(const std::string& path, std::uint64_t size);

// An empty file at path. Throws on failure.
void touchFile(const std::string& path);

} // namespace vorlane::bench
