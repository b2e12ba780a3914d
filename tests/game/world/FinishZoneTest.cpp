/*
 * Tests the stretch behind the finish line: how the placer lines up effectors from a layout, what
 * gates and coin zones give a racer, which colliders count, and how the line records finishers and
 * plays its effects. The base fixture writes small prefab and layout files into a temporary
 * folder, so real loading runs over lengths that are easy to add up. Outcomes are read from the
 * racer's own fields and from the roster's end ranking. VictoryLineTest adds a flow manager,
 * because the line acts differently from phase to phase.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

#include "game/flow/FSMManager.h"
#include "game/flow/PlayerManager.h"
#include "game/racers/HumanPlayerController.h"
#include "game/racers/PlayerController.h"
#include "game/world/FinishZoneCurrency.h"
#include "game/world/FinishZoneMultiplier.h"
#include "game/world/FinishZonePlacer.h"
#include "game/world/VictoryLine.h"
#include "platform/core/Engine.h"
#include "platform/core/Layers.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "publisher/LocalPublisherBackend.h"
#include "publisher/PublisherSdk.h"
#include "support/TempFolder.h"

namespace {
/// A placer under a finish line at z 100, over layouts written as assets: gates 4 m and 6 m long.
class FinishZoneTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto& root = m_Assets.path();
        // Both folders must exist first, since opening an output file does not create missing
        // directories.
        std::filesystem::create_directories(root / "FinishZonePlacements");
        std::filesystem::create_directories(root / "Zone");
        // The length becomes the z size of the trigger box, and the placer's spacing follows from
        // it. Short and Long together cover 4 + 6 = 10 m, the 10 in the expected positions.
        auto effector = [&](const char* name, float length, int coins) {
            std::ofstream(root / "Zone" / (std::string(name) + ".prefab.json"))
                << R"({"components": [{"type": "BoxCollider", "m_IsTrigger": true, "m_Size": [7, 3, )" << length
                << R"(]}, {"type": "FinishZoneCurrency", "m_TriggerCollider": "#", "m_CoinAmount": )" << coins << "}]}";
        };
        effector("Short", 4, 50);
        effector("Long", 6, 100);
        // The root is set before the engine and the scene exist, so whatever they load comes from
        // the temporary folder.
        Resources::SetRoot(root);
        m_Engine = std::make_unique<Engine>();
        m_Engine->RegisterScene(0, "Test", [] {});
        m_Engine->LoadSceneNow(0);
    }
    // Ends the engine while the members of a derived fixture still exist. Left to the destructors,
    // those members, among them a temporary folder, would go before this base class's engine.
    void TearDown() override { m_Engine.reset(); }

    // Writes to the same file name on each call, so a later layout replaces the earlier one on
    // disk but not a copy already loaded.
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
        // With the line at z 100 the zone stands at world z 102. Its local offset of 1 and 2
        // reappears in the effectors' expected x and z.
        zone->transform()->SetLocalPosition({1, 0, 2});
        zone->SetActive(false);
        // The pieces are siblings of the zone under the line, not its children, so their local
        // positions count from the line.
        auto piece = [&](const char* name) {
            GameObject* object = GameObject::Create(name);
            object->transform()->SetParent(line->transform(), false);
            return object->transform();
        };
        FinishZonePlacer* placer = zone->AddComponent<FinishZonePlacer>();
        placer->m_EmptyCurrencyZone = piece("Empty");
        placer->m_Ending = piece("Ending");
        placer->m_RoadCubes = {piece("Road")};
        // Activation does the placing at once: the test reads the positions without running a
        // frame. The pieces must therefore be assigned before this.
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
        // The layout was rewritten under its old name, so the loaded copy from the previous pass
        // has to go or the placer would see the former start distance.
        Resources::UnloadAll();
        int placed = 0;
        // Subscribed before Place because the event fires inside it, and released right after,
        // since the handler refers to this pass's local counter.
        Subscription token = FinishZonePlacer::onEffectorsPlaced.Subscribe([&](FinishZonePlacer*) { ++placed; });
        FinishZonePlacer* placer = Place();
        token.Reset();
        const float d = c.startDistance;
        EXPECT_EQ(placed, 1);
        ASSERT_EQ(placer->SpawnedEffectors().size(), 2u);
        // The first effector begins where the stretch ends: its centre half its length further on.
        EXPECT_FLOAT_EQ(placer->SpawnedEffectors()[0]->transform()->localPosition().z, 2 + d + 2);
        // Past the whole of Short, then half of Long: for d = 10 that is 2 + 10 + 4 + 3 = 19, with
        // the first effector at 14.
        EXPECT_FLOAT_EQ(placer->SpawnedEffectors()[1]->transform()->localPosition().z, 2 + d + 4 + 3);
        EXPECT_FLOAT_EQ(placer->SpawnedEffectors()[1]->transform()->localPosition().x, 1);
        // A start distance of zero leaves no empty stretch, so its piece is switched off rather
        // than shown with no length.
        EXPECT_EQ(placer->m_EmptyCurrencyZone->gameObject()->activeSelf(), c.emptyShown) << d;
        EXPECT_FLOAT_EQ(placer->m_EmptyCurrencyZone->localScale().y, d);
        // The ending follows the last effector: 2 + 10 + 10 = 22 for d = 10.
        EXPECT_FLOAT_EQ(placer->m_Ending->localPosition().z, 2 + d + 10);
        // This check is in world space: the road is centred on the stretch that starts at z 102,
        // so d = 10 puts it at 102 + 20 / 2 = 112.
        EXPECT_FLOAT_EQ(placer->m_RoadCubes[0]->position().z, 102 + (d + 10) / 2);
        // The road is 3 longer than the stretch it covers: 23 for d = 10 and 13 for d = 0.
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
    Subscription token = FinishZoneCurrency::onPlayerHitCurrencyZone.Subscribe([&](PlayerController*) { ++hits; });
    // The first zone settles the racer's coins at 50. The second neither replaces nor adds to them
    // and raises no event.
    zone(50)->OnPlayerEnter(racer);
    zone(100)->OnPlayerEnter(racer);
    EXPECT_EQ(racer->EndZoneCoins, 50);
    EXPECT_EQ(hits, 1);

    PlayerController* other = GameObject::Create("Other")->AddComponent<PlayerController>();
    // Zero is a real result, different from the -1 that stands for no zone yet, so it also shuts
    // out the 100 that follows. The hit count rises to 2, one for each racer.
    zone(0)->OnPlayerEnter(other);
    zone(100)->OnPlayerEnter(other);
    EXPECT_EQ(other->EndZoneCoins, 0);
    EXPECT_EQ(hits, 2);
}

/// An effector made inactive, given its fields, then started, as a template copy would be.
template <class T> T* Effector(const std::function<void(T&)>& setup) {
    GameObject* object = GameObject::Create(typeid(T).name());
    object->SetActive(false);
    T* effector = object->AddComponent<T>();
    auto* canvas = GameObject::Create("HUD")->AddComponent<Canvas>();
    canvas->SetRenderMode(RenderMode::WorldSpace);
    canvas->transform()->SetParent(object->transform(), false);
    effector->m_HUD = canvas->gameObject()->AddComponent<Label>();
    // The fields are filled in before activation because the label text is written on waking: the
    // tests read it with no frame in between.
    setup(*effector);
    object->SetActive(true);
    return effector;
}

TEST_F(FinishZoneTest, GatesOnlyRaiseTheMultiplierAndShowIt) {
    PlayerController* racer = GameObject::Create("Racer")->AddComponent<PlayerController>();
    std::vector<FinishZoneMultiplier*> gates;
    for (int multiplier : {2, 5, 3})
        gates.push_back(
            Effector<FinishZoneMultiplier>([&](FinishZoneMultiplier& gate) { gate.m_Multiplier = multiplier; }));
    // Entered in the order 2, 5, 3, the gates leave 5: the later 3 does not lower it, and the
    // values are not multiplied together.
    for (FinishZoneMultiplier* gate : gates) gate->OnPlayerEnter(racer);
    EXPECT_EQ(racer->Multiplier, 5);
    EXPECT_EQ(gates[1]->m_HUD->text(), "x5");
}

TEST_F(FinishZoneTest, CoinZonesShowTheirAmountWithTheCoinIconUnlessOverridden) {
    auto* plain = Effector<FinishZoneCurrency>([](FinishZoneCurrency& zone) { zone.m_CoinAmount = 50; });
    // The override replaces the whole text, so neither the icon nor an amount appears beside it.
    auto* named = Effector<FinishZoneCurrency>([](FinishZoneCurrency& zone) { zone.m_DisplayOverride = "JACKPOT"; });
    EXPECT_EQ(plain->m_HUD->text(), "<sprite=\"Coin\" index=0>50");
    EXPECT_EQ(named->m_HUD->text(), "JACKPOT");
}

TEST_F(FinishZoneTest, OnlyARacersBodyOnThePlayerLayerTriggersAnEffector) {
    // The shipped layer table's number for it.
    const int player = 9;
    // This bare engine has no layer table loaded, so the name is bound to its number by hand for
    // the layer check to work.
    LayerMask::SetLayerName(player, "Gameplay/Player");
    GameObject* racerObject = GameObject::Create("Racer");
    PlayerController* racer = racerObject->AddComponent<PlayerController>();
    GameObject* body = GameObject::Create("Body");
    // The collider sits on a child while the racer component is on the parent, so the effector has
    // to look up the hierarchy to find its racer.
    body->transform()->SetParent(racerObject->transform(), false);
    auto* bodyCollider = body->AddComponent<BoxCollider>();
    GameObject* stray = GameObject::Create("Stray");
    // Each collider misses one condition: the stray has the layer but no racer above it, and the
    // body has a racer but not yet the layer.
    stray->SetLayer(player);
    auto* strayCollider = stray->AddComponent<BoxCollider>();
    auto* gate = Effector<FinishZoneMultiplier>([](FinishZoneMultiplier& g) { g.m_Multiplier = 4; });

    gate->OnTriggerEnter(bodyCollider);
    EXPECT_EQ(racer->Multiplier, 1) << "the body is not on the player layer yet";
    gate->OnTriggerEnter(strayCollider);
    body->SetLayer(player);
    EXPECT_EQ(racer->Multiplier, 1) << "a collider of no racer";
    gate->OnTriggerEnter(bodyCollider);
    EXPECT_EQ(racer->Multiplier, 4);
}

/// A finish line with one win effect, in a flow at the given phase.
class VictoryLineTest : public FinishZoneTest {
protected:
    void SetUp() override {
        FinishZoneTest::SetUp();
        LocalPublisherSettings settings;
        settings.dataFolder = m_Data.path();
        PublisherSdk::SetBackend(std::make_unique<LocalPublisherBackend>(settings));
    }
    VictoryLine* Line(bool parachute) {
        // The flow manager comes before the line, which follows its phases: a reset, for instance,
        // hides the line again.
        auto* flow = GameObject::Create("FSMManager")->AddComponent<FSMManager>();
        m_Flow = flow;
        GameObject* object = GameObject::Create("VictoryLine");
        object->SetActive(false);
        // The trigger's centre lies 3 m beyond the object's origin. The tests rely on this to tell
        // the position of the line from that of its trigger.
        object->AddComponent<BoxCollider>()->SetCenter({0, 0, 3});
        auto* line = object->AddComponent<VictoryLine>();
        line->m_IsParachute = parachute;
        GameObject* effect = GameObject::Create("Confetti");
        effect->transform()->SetParent(object->transform(), false);
        m_Effect = effect->AddComponent<ParticleSystem>();
        // With play on awake turned off, a playing effect can only have been started by the line.
        m_Effect->main().playOnAwake = false;
        line->m_WinParticles = {m_Effect};
        object->SetActive(true);
        return line;
    }
    // m_Collider is overwritten on each call and belongs to the racer made last, so a test must
    // trigger the line for one racer before it creates the next.
    template <class T> T* Racer() {
        GameObject* object = GameObject::Create("Racer");
        T* racer = object->AddComponent<T>();
        m_Collider = object->AddComponent<BoxCollider>();
        return racer;
    }
    TempFolder m_Data;
    FSMManager* m_Flow = nullptr;
    ParticleSystem* m_Effect = nullptr;
    Collider* m_Collider = nullptr;
};

TEST_F(VictoryLineTest, StaysHiddenUntilPlacedWithItsStartMarkerOnTheCourseEnd) {
    // The line is activated inside this helper and hides itself again, which the first check
    // confirms.
    VictoryLine* line = Line(false);
    EXPECT_FALSE(line->gameObject()->activeSelf());
    GameObject* start = GameObject::Create("Start");
    start->transform()->SetParent(line->transform(), false);
    start->transform()->SetLocalPosition({0, 1, -2});
    line->m_Start = start->transform();
    // The line moves so that the marker, not its own origin, lands on the given point: the marker
    // sits at -2, so the origin goes to 102. The trigger centre 3 m further gives 105.
    line->PlaceAt({5, 10, 100});
    EXPECT_TRUE(line->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(line->transform()->position().z, 102);
    EXPECT_FLOAT_EQ(line->GetZ(), 105) << "the trigger's centre decides";
}

TEST_F(VictoryLineTest, CrossingMarksEveryRacerAndOnlyTheHumanPlaysTheEffectsInARace) {
    auto* roster = GameObject::Create("PlayerManager")->AddComponent<PlayerManager>();
    Line(false)->PlaceAt({0, 0, 0});
    VictoryLine* line = VictoryLine::Instance();
    auto* computer = Racer<PlayerController>();
    // No race is running yet, so this racer is marked as finished but must be missing from the
    // ranking at the end.
    line->OnTriggerEnter(m_Collider);
    EXPECT_TRUE(computer->HasCrossedFinishLine) << "marked in the main menu too";

    m_Flow->ChangePhase(GamePhase::GAME);
    auto* other = Racer<PlayerController>();
    line->OnTriggerEnter(m_Collider);
    EXPECT_TRUE(other->HasCrossedFinishLine);
    EXPECT_FALSE(m_Effect->isPlaying());
    auto* human = Racer<HumanPlayerController>();
    line->OnTriggerEnter(m_Collider);
    EXPECT_TRUE(human->HasCrossedFinishLine);
    EXPECT_TRUE(m_Effect->isPlaying());
    // The ranking must not list the human twice after this.
    line->OnTriggerEnter(m_Collider);  // a second touch of the same racer
    const std::vector<Ref<PlayerController>> expected{other, human};
    EXPECT_EQ(roster->EndRanking(), expected) << "finishers in crossing order, once each, none from the main menu";

    m_Flow->ChangePhase(GamePhase::RESET);
    EXPECT_FALSE(line->gameObject()->activeSelf());
}

TEST_F(VictoryLineTest, RacersEnteringInOneStepFinishInTheOrderTheyCrossedWithinIt) {
    auto* roster = GameObject::Create("PlayerManager")->AddComponent<PlayerManager>();
    Line(false)->PlaceAt({0, 0, 0});  // a unit trigger about z 3: its near face at 2.5
    VictoryLine* line = VictoryLine::Instance();
    m_Flow->ChangePhase(GamePhase::GAME);
    // Reported first: 1 m past the face at 100 m/s, so it crossed 0.01 s ago. Then one 0.6 m past at 20 m/s:
    // 0.03 s ago, that is before this step began, so at its start, and ahead of the first.
    struct Entry {
        float z, speed;
    };
    std::vector<PlayerController*> racers;
    for (const Entry& entry : {Entry{3, 100}, Entry{2.6f, 20}}) {
        auto* racer = Racer<PlayerController>();
        // Only z and the speed matter for the crossing time, so the racers may share the same x
        // and y.
        racer->transform()->SetPosition({0, 0, entry.z});
        // The racer was created without a body, so the reference is filled in by hand; the speed
        // for the calculation comes from this body.
        racer->m_RB = racer->gameObject()->AddComponent<Rigidbody>();
        racer->m_RB->SetVelocity({0, 0, entry.speed});
        // The racer's own unit box reaches 0.5 m ahead, so it touches the face at 2.5 when its
        // centre is at 2. That gives (3 - 2) / 100 = 0.01 s, and 0.6 / 20 = 0.03 s, which is
        // capped at the step's 0.02 s.
        EXPECT_NEAR(line->SecondsSinceCrossing(*m_Collider, *racer), std::min(0.02f, (entry.z - 2) / entry.speed),
                    1e-4f);
        line->OnTriggerEnter(m_Collider);
        racers.push_back(racer);
    }
    // The racer reported second crossed 0.02 s ago against 0.01 s for the first, so the order of
    // the reports is reversed.
    const std::vector<Ref<PlayerController>> expected{racers[1], racers[0]};
    EXPECT_EQ(roster->EndRanking(), expected);
}

TEST_F(VictoryLineTest, TheParachuteLinePlaysOverTheHumanHalfASecondAfterAPaidCoinZone) {
    VictoryLine* line = Line(true);
    line->PlaceAt({0, 0, 0});
    m_Flow->ChangePhase(GamePhase::GAME);
    auto* human = Racer<HumanPlayerController>();
    human->transform()->SetPosition({1, 2, 300});
    // In a race this crossing would start the effect on an ordinary line; a parachute line leaves
    // it to the coin zone.
    line->OnTriggerEnter(m_Collider);
    EXPECT_FALSE(m_Effect->isPlaying()) << "not at the line";

    auto* nothing = Effector<FinishZoneCurrency>([](FinishZoneCurrency& zone) { zone.m_CoinAmount = 0; });
    nothing->OnPlayerEnter(human);
    // A full second is twice the delay, so an effect merely waiting to start would be playing by
    // now.
    m_Engine->RunFrames(60);
    EXPECT_FALSE(m_Effect->isPlaying()) << "a zone worth nothing plays nothing";

    // Puts the racer back to having met no coin zone. Without this the 0 from the first zone would
    // stand, and the paid one would be ignored.
    human->EndZoneCoins = -1;
    auto* paid = Effector<FinishZoneCurrency>([](FinishZoneCurrency& zone) { zone.m_CoinAmount = 150; });
    paid->OnPlayerEnter(human);
    // The emission rate and the position are set at the moment of the hit, before the delay ends.
    // 150 coins give a rate of 150, and the effect is moved 5 above the human's y of 2, at the
    // human's z.
    EXPECT_FLOAT_EQ(m_Effect->emission().rateOverTime, 150);
    EXPECT_FLOAT_EQ(m_Effect->transform()->position().y, 7);
    EXPECT_FLOAT_EQ(m_Effect->transform()->position().z, 300);
    // 20 frames are about 0.33 s, short of the half second; the next 20 bring it to 0.67 s, past
    // it.
    m_Engine->RunFrames(20);
    EXPECT_FALSE(m_Effect->isPlaying());
    m_Engine->RunFrames(20);
    EXPECT_TRUE(m_Effect->isPlaying());
}
}  // namespace
