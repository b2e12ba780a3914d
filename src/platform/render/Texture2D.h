#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

/// A picture in memory, RGBA with 8 bits per channel, rows from the top. Whoever changes the pixels
/// bumps `version`, so the renderer knows to upload it again.
struct Texture2D {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  ///< width * height * 4 bytes
    std::uint64_t version = 0;
    /// When set, fills `pixels` at the first PaintPending instead of at creation: whoever hands the picture
    /// to be drawn calls it, so a picture nobody draws (every one of a headless run) is never painted.
    std::function<void(Texture2D&)> painter;
};

/// Runs the texture's put-off painter, once, and marks the pixels changed.
inline void PaintPending(Texture2D& texture) {
    if (!texture.painter) return;
    std::function<void(Texture2D&)> paint = std::exchange(texture.painter, nullptr);
    paint(texture);
    ++texture.version;
}
