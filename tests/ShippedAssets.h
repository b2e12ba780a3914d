#pragma once
#include <filesystem>

#include "platform/core/Resources.h"

/// Points the resources at the shipped assets: screens then show the English texts of the localisation table.
inline void UseShippedAssets() { Resources::SetRoot(std::filesystem::path(TUMBLELEG_SOURCE_DIR) / "assets"); }
