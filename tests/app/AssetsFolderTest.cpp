#include <gtest/gtest.h>

#include <filesystem>

#include "app/Session.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {
TEST(AssetsFolderTest, AnInstalledBinaryFindsTheAssetsUnderItsPrefixBeforeAnyOther) {
    TempFolder prefix;
    fs::create_directories(prefix.path() / "games");
    EXPECT_FALSE(AssetsFolderNear(prefix.path() / "games")) << "nothing installed yet";

    fs::create_directories(prefix.path() / "assets");
    EXPECT_EQ(AssetsFolderNear(prefix.path() / "games"), prefix.path() / "assets") << "a build folder in a checkout";

    fs::create_directories(prefix.path() / "share/tumbleleg");
    EXPECT_EQ(AssetsFolderNear(prefix.path() / "games"), prefix.path() / "share/tumbleleg");
}
}  // namespace
