// Inputs the rows make for themselves at run time: pictures, opaque files, folders of files.
#pragma once

#include <cstdint>
#include <string>

namespace vorlane::bench {

// A JPEG of width x height with a colour gradient under fine noise, the way a
// camera picture resists compression; written with Qt. Throws on failure.
void writeNoisyJpeg(const std::string& path, int width, int height);

// The same, with its middle third (both ways) one plain colour instead, which
// a screenshot can find wherever the picture is shown whole.
void writeNoisyJpegWithPlainCentre(const std::string& path, int width, int height,
                                   std::uint32_t centreRgb);

// size bytes of pseudo-random data (incompressible, like a zip or a photo).
void writeRandomFile(const std::string& path, std::uint64_t size);

// An empty file at path. Throws on failure.
void touchFile(const std::string& path);

} // namespace vorlane::bench
