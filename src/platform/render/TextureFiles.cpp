/*
 * Moves pictures between PNG files and Texture2D memory through the stb libraries. Load() adds a
 * cache over ReadPng(), keyed by resource path, whose entries are never removed, so the pointers
 * it returns stay valid for the run.
 */
#include "platform/render/TextureFiles.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <map>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"

namespace TextureFiles {

bool ReadPng(const std::filesystem::path& file, Texture2D& texture) {
    int width = 0, height = 0, channels = 0;
    // The final 4 makes stb expand any file to RGBA; `channels` only receives the file's own
    // count.
    stbi_uc* pixels = stbi_load(file.c_str(), &width, &height, &channels, 4);
    if (!pixels) return false;
    texture.width = width;
    texture.height = height;
    texture.pixels.assign(pixels, pixels + size_t(width) * size_t(height) * 4);
    ++texture.version;
    stbi_image_free(pixels);
    return true;
}

const Texture2D* Load(std::string_view resourcePath) {
    static std::map<std::string, std::unique_ptr<Texture2D>, std::less<>> s_Loaded;
    if (auto it = s_Loaded.find(resourcePath); it != s_Loaded.end()) return it->second.get();
    auto texture = std::make_unique<Texture2D>();
    std::filesystem::path file = Resources::Root() / std::string(resourcePath);
    if (!ReadPng(file, *texture)) {
        Debug::LogError(fmt::format("{}: cannot read the picture ({})", file.string(), stbi_failure_reason()));
        // The null is cached too, so a missing picture is tried and logged once per path.
        texture.reset();
    }
    return s_Loaded.emplace(std::string(resourcePath), std::move(texture)).first->second.get();
}

bool WritePng(const std::filesystem::path& file, const Texture2D& texture) {
    // stb reads height rows of width * 4 bytes, so the buffer must match exactly: 2 x 2 needs 16.
    if (texture.width <= 0 || texture.height <= 0 ||
        texture.pixels.size() != size_t(texture.width) * size_t(texture.height) * 4 ||
        !stbi_write_png(file.c_str(), texture.width, texture.height, 4, texture.pixels.data(), texture.width * 4)) {
        Debug::LogError(fmt::format("{}: cannot write the picture", file.string()));
        return false;
    }
    return true;
}

}  // namespace TextureFiles
