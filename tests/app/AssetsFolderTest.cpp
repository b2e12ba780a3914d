/*
 * Checks which assets folder and which window icon are picked for a given binary folder, by adding
 * candidate places to a temporary tree one at a time. Earlier candidates stay in place, so each
 * later expectation also shows which one wins.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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

    // The assets folder still exists beside it, so this result shows precedence and not a lack of
    // choice.
    fs::create_directories(prefix.path() / "share/tumbleleg");
    EXPECT_EQ(AssetsFolderNear(prefix.path() / "games"), prefix.path() / "share/tumbleleg");
}
TEST(AssetsFolderTest, TheWindowIconIsTheInstalledOneOrTheOneTheBuildDrew) {
    TempFolder prefix;
    const fs::path games = prefix.path() / "games";
    fs::create_directories(games);
    EXPECT_FALSE(WindowIconNear(games)) << "no icon anywhere";
    // Parent folders come first, because an ofstream does not create them and would fail without a
    // word.
    const auto touch = [](const fs::path& file) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "png";
    };
    touch(games / "icons/64x64/apps/tumbleleg.png");
    EXPECT_EQ(WindowIconNear(games), games / "icons/64x64/apps/tumbleleg.png") << "a build folder";
    touch(prefix.path() / "share/icons/hicolor/64x64/apps/tumbleleg.png");
    EXPECT_EQ(WindowIconNear(games), prefix.path() / "share/icons/hicolor/64x64/apps/tumbleleg.png");
}
}  // namespace
