#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "game/racers/PlayerController.h"
#include "game/world/FinishZoneCurrency.h"
#include "game/world/FinishZonePlacer.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "publisher/TempFolder.h"

namespace {
/// A placer under a finish line at z 100, over layouts written as assets: gates 4 m and 6 m long.
class FinishZoneTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto& root = m_Assets.path();
        std::filesystem::create_directories(root / "FinishZonePlacements");
        std::filesystem::create_directories(root / "Zone");
        auto effector = [&](const char* name, float length, int coins) {
            std::ofstream(root / "Zone" / (std::string(name) + ".prefab.json"))
                << R"({"components": [{"type": "BoxCollider", "m_IsTrigger": true, "m_Size": [7, 3, )" << length
                << R"(]}, {"type": "FinishZoneCurrency", "m_TriggerCollider": "#", "m_CoinAmount": )" << coins << "}]}";
        };
        effector("Short", 4, 50);
        effector("Long", 6, 100);
        Resources::SetRoot(root);
        m_Engine = std::make_unique<Engine>();
        m_Engine->RegisterScene(0, "Test", [] {});
        m_Engine->LoadSceneNow(0);
    }
    void TearDown() override {
        m_Engine.reset();
        Resources::UnloadAll();
    }

    void Layout(float startDistance) {
        std::ofstream(m_Assets.path() / "FinishZonePlacements/Layout.asset.json")
            << R"({"type": "FinishZonePlacementData", "m_StartDistance": )" << startDistance
            << R"(, "m_Effectors": ["Zone/Short", "Zone/Long"]})";
    }

    FinishZonePlacer* Place() {
        GameObject* line = GameObject::Create("Line");
        line->transform()->SetPosition({0, 0, 100});
        GameObject* zone = GameObject::Create("Zone");
        zone->transform()->SetParent(line->transform(), false);
        zone->transform()->SetLocalPosition({1, 0, 2});
        zone->SetActive(false);
        auto piece = [&](const char* name) {
            GameObject* object = GameObject::Create(name);
            object->transform()->SetParent(line->transform(), false);
            return object->transform();
        };
        FinishZonePlacer* placer = zone->AddComponent<FinishZonePlacer>();
        placer->m_EmptyCurrencyZone = piece("Empty");
        placer->m_Ending = piece("Ending");
        placer->m_RoadCubes = {piece("Road")};
        zone->SetActive(true);
        return placer;
    }

    TempFolder m_Assets;
    std::unique_ptr<Engine> m_Engine;
};

TEST_F(FinishZoneTest, EffectorsFollowTheEmptyStretchEndToEnd) {
    struct Case {
        float startDistance;
        bool emptyShown;
    };
    for (const Case& c : {Case{10, true}, Case{0, false}}) {
        Layout(c.startDistance);
        Resources::UnloadAll();
        int placed = 0;
        auto token = FinishZonePlacer::onEffectorsPlaced.Add([&](FinishZonePlacer*) { ++placed; });
        FinishZonePlacer* placer = Place();
        FinishZonePlacer::onEffectorsPlaced.Remove(token);
        const float d = c.startDistance;
        EXPECT_EQ(placed, 1);
        ASSERT_EQ(placer->SpawnedEffectors().size(), 2u);
        // The first effector begins where the stretch ends: its centre half its length further on.
        EXPECT_FLOAT_EQ(placer->SpawnedEffectors()[0]->transform()->localPosition().z, 2 + d + 2);
        EXPECT_FLOAT_EQ(placer->SpawnedEffectors()[1]->transform()->localPosition().z, 2 + d + 4 + 3);
        EXPECT_FLOAT_EQ(placer->SpawnedEffectors()[1]->transform()->localPosition().x, 1);
        EXPECT_EQ(placer->m_EmptyCurrencyZone->gameObject()->activeSelf(), c.emptyShown) << d;
        EXPECT_FLOAT_EQ(placer->m_EmptyCurrencyZone->localScale().y, d);
        EXPECT_FLOAT_EQ(placer->m_Ending->localPosition().z, 2 + d + 10);
        EXPECT_FLOAT_EQ(placer->m_RoadCubes[0]->position().z, 102 + (d + 10) / 2);
        EXPECT_FLOAT_EQ(placer->m_RoadCubes[0]->localScale().y, d + 10 + 3);
        EXPECT_EQ(placer->CurrentPlacementData()->name(), "Layout");
    }
}

TEST_F(FinishZoneTest, OnlyTheFirstCoinZoneCountsEvenAZeroOne) {
    GameObject* racerObject = GameObject::Create("Racer");
    PlayerController* racer = racerObject->AddComponent<PlayerController>();
    auto zone = [&](int coins) {
        FinishZoneCurrency* currency = GameObject::Create("Coins")->AddComponent<FinishZoneCurrency>();
        currency->m_CoinAmount = coins;
        return currency;
    };
    int hits = 0;
    auto token = FinishZoneCurrency::onPlayerHitCurrencyZone.Add([&](PlayerController*) { ++hits; });
    zone(50)->OnPlayerEnter(racer);
    zone(100)->OnPlayerEnter(racer);
    EXPECT_EQ(racer->EndZoneCoins, 50);
    EXPECT_EQ(hits, 1);

    PlayerController* other = GameObject::Create("Other")->AddComponent<PlayerController>();
    zone(0)->OnPlayerEnter(other);
    zone(100)->OnPlayerEnter(other);
    EXPECT_EQ(other->EndZoneCoins, 0);
    EXPECT_EQ(hits, 2);
    FinishZoneCurrency::onPlayerHitCurrencyZone.Remove(token);
}
}  // namespace
