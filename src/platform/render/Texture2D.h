#pragma once
#include <cstdint>
#include <vector>

/// A picture in memory, RGBA with 8 bits per channel, rows from the top. Whoever changes the pixels
/// bumps `version`, so the renderer knows to upload it again.
struct Texture2D {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  ///< width * height * 4 bytes
    std::uint64_t version = 0;
};
