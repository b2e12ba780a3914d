#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "app/Scenes.h"
#include "framework/persistence/BinaryPrefs.h"
#include "game/flow/PlayerManager.h"
#include "game/presentation/MainCamera.h"
#include "game/ui/GameCollectibleTile.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/io/DataFolder.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/OffscreenWindow.h"
#include "platform/ui/Sprite.h"
#include "publisher/PublisherSdk.h"
#include "support/TempFolder.h"

namespace {
/// Share of the picture's pixels that are not the studio's plain backdrop (its top left pixel).
float Drawn(const Texture2D& picture) {
    const Color32 backdrop = Pixel(picture, 0, 0);
    int drawn = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const Color32 c = Pixel(picture, x, y);
            drawn += c.r != backdrop.r || c.g != backdrop.g || c.b != backdrop.b ? 1 : 0;
        }
    return float(drawn) / float(picture.width * picture.height);
}

/// A fingerprint of the picture's pixels (FNV-1a).
std::uint64_t Fingerprint(const Texture2D& picture) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const std::uint8_t byte : picture.pixels) hash = (hash ^ byte) * 1099511628211ull;
    return hash;
}

// The shipped game in an offscreen window: once it draws, every skin gets a picture of its own racer.
TEST(SkinPortraitsTest, EachSkinsTileShowsAPictureOfItsOwnRacer) {
    TempFolder data;
    DataFolder::SetCurrent(data.path());
    PublisherSdk::SetBackend(nullptr);
    Resources::SetRoot(std::filesystem::path(TUMBLELEG_SOURCE_DIR) / "assets");
    PlayerPrefs::Reset();
    QuilloPackages::Tech::BinaryPrefs::Reset();
    {
        Random::InitState(3);
        Engine engine;
        KeepDriverLoaded();
        std::string error;
        std::unique_ptr<Window> window = Window::Open(Offscreen(), error);
        if (!window) GTEST_SKIP() << "no OpenGL context: " << error;
        RegisterGameScenes(engine);
        engine.LoadSceneNow(c_LauncherScene);
        engine.RunFrames(20);
        std::set<std::uint64_t> pictures;
        for (const char* skin : {"Default", "Snowball", "King", "Alien", "Robot"}) {
            const Sprite* portrait = Sprites::Find(GameCollectibleTile::PortraitSprite(skin));
            ASSERT_NE(portrait, nullptr) << skin;
            const Texture2D& picture = *portrait->texture();
            EXPECT_GT(Drawn(picture), 0.05f) << skin << ": the racer is in the picture";
            pictures.insert(Fingerprint(picture));
        }
        EXPECT_EQ(pictures.size(), 5u) << "every skin looks its own";
        // The models were showcase copies: the race camera still follows the racer that races.
        const MainCamera* camera = MainCamera::Instance();
        const PlayerManager* roster = PlayerManager::Instance();
        ASSERT_TRUE(camera && roster && roster->HumanPlayer());
        EXPECT_EQ(camera->Target(), roster->HumanPlayer());
    }
    Resources::UnloadAll();
    PlayerPrefs::Reset();
    QuilloPackages::Tech::BinaryPrefs::Reset();
    DataFolder::SetCurrent({});
}
}  // namespace
