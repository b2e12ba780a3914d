#pragma once
#include <filesystem>
#include <string_view>

#include "platform/render/Texture2D.h"

/// Pictures on disk.
namespace TextureFiles {
/// A PNG under the assets folder by its path there ("Materials/Grid.png"), loaded once and kept for
/// the whole run; null (and one error line) when it cannot be read.
const Texture2D* Load(std::string_view resourcePath);
/// Reads any PNG; false when it cannot be read.
bool ReadPng(const std::filesystem::path& file, Texture2D& texture);
/// Writes the picture as PNG; false (and one error line naming the file) when it cannot be written.
bool WritePng(const std::filesystem::path& file, const Texture2D& texture);
}  // namespace TextureFiles
