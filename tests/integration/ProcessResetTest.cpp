/*
 * Puts process-wide state into a used condition, calls ProcessReset::ResetAll once and checks what
 * is left. The first test changes statics, settings and an event's subscribers across several
 * layers, then reads each one back. The second registers callbacks that record the order in which
 * the layers are reset. Those callbacks stay registered, so a later ResetAll in the same process
 * runs them too.
 */
#include "platform/core/ProcessReset.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/flow/FSMManager.h"
#include "game/presentation/ZoningManager.h"
#include "game/racers/HumanPlayerController.h"
#include "game/racers/PlayerController.h"
#include "platform/core/Random.h"
#include "platform/io/DataFolder.h"
#include "platform/prefs/PlayerPrefs.h"
#include "publisher/LocalPublisherBackend.h"
#include "publisher/PublisherSdk.h"
#include "support/TempFolder.h"

namespace {
TEST(ProcessResetTest, EveryLayersStateReturnsToThatOfAFreshStart) {
    TempFolder data;
    // Captured before anything changes, so the comparison after the reset needs no hard-coded
    // default.
    const PlayerController::EMovementType movementType = PlayerController::s_MovementType;
    PlayerPrefs::SetInt("Level", 9);
    DataFolder::SetCurrent(data.path());
    Random::InitRunState(5);
    LocalPublisherSettings settings;
    settings.cohort = "SoloMode";
    settings.dataFolder = data.path();
    PublisherSdk::SetBackend(std::make_unique<LocalPublisherBackend>(settings));
    PlayerController::s_MovementType = PlayerController::EMovementType::NORMAL;
    HumanPlayerController::s_InvertInput = true;
    ZoningManager::s_ForceTheme = true;
    int phaseChanges = 0;
    FSMManager::onGamePhaseChanged.SubscribeForever([&](GamePhase, GamePhase) { ++phaseChanges; });

    ProcessReset::ResetAll();

    EXPECT_FALSE(PlayerPrefs::HasKey("Level"));
    EXPECT_TRUE(DataFolder::Current().empty());
    EXPECT_FALSE(Random::RunSeed());
    EXPECT_FALSE(PublisherSdk::GetPlayerCohort()) << "the publisher is back to none";
    EXPECT_EQ(PlayerController::s_MovementType, movementType);
    EXPECT_FALSE(HumanPlayerController::s_InvertInput);
    EXPECT_FALSE(ZoningManager::s_ForceTheme);
    // The event is raised by hand, since a surviving handler shows only when it runs: the count
    // would then be 1.
    FSMManager::onGamePhaseChanged.Invoke(GamePhase::MAIN_MENU, GamePhase::GAME);
    EXPECT_EQ(phaseChanges, 0) << "no handler of an earlier run is left";
}

TEST(ProcessResetTest, HigherLayersResetBeforeTheLayersTheyUse) {
    // Registrations last for the process: these record into a static, never into this test's frame, and
    // are made once, so that a repeated run of the test sees each of them once.
    static std::vector<int> order;
    [[maybe_unused]] static const bool c_Registered = [] {
        // Registered as 0, 3, 1, which is neither the expected 3, 1, 0 nor its reverse, so
        // registration order alone cannot produce the result.
        ProcessReset::Register(ProcessReset::Layer::Platform, [] { order.push_back(0); });
        ProcessReset::Register(ProcessReset::Layer::Game, [] { order.push_back(3); });
        ProcessReset::Register(ProcessReset::Layer::Publisher, [] { order.push_back(1); });
        return true;
    }();
    // Drops what earlier resets recorded, because the static vector outlives a single run of the
    // test.
    order.clear();
    ProcessReset::ResetAll();
    EXPECT_EQ(order, (std::vector<int>{3, 1, 0}));
}
}  // namespace
