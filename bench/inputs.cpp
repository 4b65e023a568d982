// Generated inputs: fast pseudo-random bytes, no committed binaries.
#include "bench/inputs.h"

#include <QImage>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

namespace vorlane::bench {
namespace {

// xorshift64*: plenty for noise, and the same input on every run.
struct Noise {
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    std::uint64_t next() {
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        return state * 0x2545F4914F6CDD1Dull;
    }
};

QImage noisyPicture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    Noise noise;
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; x += 2) {
            const std::uint64_t n = noise.next();
            // Two pixels per draw; 48 levels of noise over the gradient.
            for (int k = 0; k < 2 && x + k < width; ++k) {
                const int shift = 24 * k;
                const int r = int(255L * (x + k) / width) + int((n >> shift) & 31) - 16;
                const int g = int(255L * y / height) + int((n >> (shift + 8)) & 31) - 16;
                const int b = 128 + int((n >> (shift + 16)) & 31) - 16;
                line[x + k] =
                    qRgb(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
            }
        }
    }
    return image;
}

void saveJpeg(const QImage& image, const std::string& path) {
    if (!image.save(QString::fromStdString(path), "JPEG", 90))
        throw std::runtime_error("cannot write the picture " + path);
}

} // namespace

void writeNoisyJpeg(const std::string& path, int width, int height) {
    saveJpeg(noisyPicture(width, height), path);
}

void writeNoisyJpegWithPlainCentre(const std::string& path, int width, int height,
                                   std::uint32_t centreRgb) {
    QImage image = noisyPicture(width, height);
    for (int y = height / 3; y < height - height / 3; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::fill(line + width / 3, line + width - width / 3, QRgb(0xff000000u | centreRgb));
    }
    saveJpeg(image, path);
}

void writeRandomFile(const std::string& path, std::uint64_t size) {
    std::unique_ptr<FILE, int (*)(FILE*)> out(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!out)
        throw std::runtime_error("cannot write " + path);
    Noise noise;
    std::vector<std::uint64_t> block(1 << 16);
    for (std::uint64_t written = 0; written < size;) {
        for (auto& word : block)
            word = noise.next();
        const std::uint64_t chunk = std::min<std::uint64_t>(size - written, block.size() * 8);
        if (std::fwrite(block.data(), 1, chunk, out.get()) != chunk)
            throw std::runtime_error("cannot write " + path);
        written += chunk;
    }
}

void touchFile(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file || std::fclose(file) != 0)
        throw std::runtime_error("cannot create " + path);
}

} // namespace vorlane::bench
