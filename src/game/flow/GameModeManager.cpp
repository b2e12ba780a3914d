/*
 * Creates, feeds and ends the running game mode. Init picks a kind from the cohort but creates a
 * mode only when none runs, so a mode lasts across races until its result is set. Phase changes
 * and spawned racers reach it through two static events, and RESET is where a finished mode is
 * stopped and destroyed.
 */
#include "game/flow/GameModeManager.h"

#include "game/flow/Constants.h"
#include "game/flow/EliminationRaceMode.h"
#include "game/flow/FSMManager.h"
#include "game/flow/PlayerManager.h"
#include "game/flow/SimpleRaceMode.h"
#include "game/flow/SoloMode.h"

REGISTER_COMPONENT(GameModeManager)

namespace {
constexpr int c_EliminationRounds = 3;
constexpr int c_DefaultAICount = 3;
// Computer racers of the crowded one-lane cohorts.
constexpr int c_CrowdAICount = 20;
constexpr int c_PackAICount = 6;
}  // namespace

void GameModeManager::Awake() {
    m_PhaseChanged = FSMManager::onGamePhaseChanged.Subscribe(
        [this](GamePhase, GamePhase newPhase) { OnGamePhaseChanged(newPhase); });
    m_PlayersInstantiated = PlayerManager::OnPlayersInstantiated.Subscribe([this](const auto& players) {
        if (m_GameMode) m_GameMode->OnPlayersInstantiated(players);
    });
}

void GameModeManager::OnDestroySpecific() {
    // The handlers capture this object while the events are static, so a subscription left in
    // place could call into a destroyed manager.
    m_PhaseChanged.Reset();
    m_PlayersInstantiated.Reset();
}

void GameModeManager::Init() {
    if (Constants::IsABTestSet(Constants::AbTest::c_EliminationRace))
        m_CurrentGameMode = EGameMode::ELIMINATION_RACE;
    else if (Constants::IsABTestSet(Constants::AbTest::c_SoloMode))
        m_CurrentGameMode = EGameMode::SOLO;
    else
        m_CurrentGameMode = EGameMode::SIMPLE_RACE;
    // m_CurrentGameMode may now differ from the running mode's kind, which is why IsSoloMode asks
    // the mode itself.
    if (!m_GameMode) SetGameMode(m_CurrentGameMode);
}

void GameModeManager::SetGameMode(EGameMode mode) {
    if (mode == EGameMode::SOLO) {
        m_GameMode = std::make_unique<SoloMode>();
    } else if (mode == EGameMode::ELIMINATION_RACE) {
        m_GameMode = std::make_unique<EliminationRaceMode>(c_EliminationRounds);
    } else {
        int aiCount = c_DefaultAICount;
        if (Constants::IsABTestSet(Constants::AbTest::c_20AIOnOneLane))
            aiCount = c_CrowdAICount;
        else if (Constants::IsABTestSet(Constants::AbTest::c_6AIOnOneLane))
            aiCount = c_PackAICount;
        // Replaces the cohort's number; 0 counts as set and gives a race without computer racers.
        if (s_AICountOverride >= 0) aiCount = s_AICountOverride;
        m_GameMode = std::make_unique<SimpleRaceMode>(aiCount);
    }
    m_GameMode->Init();
}

void GameModeManager::AbandonMode() {
    if (!m_GameMode) return;
    m_GameMode->OnAbandoned();
    m_GameMode->Stop();
    m_GameMode.reset();
}

void GameModeManager::OnGamePhaseChanged(GamePhase newPhase) {
    if (!m_GameMode) return;
    // The mode handles RESET first, so it can still hide its screens. A retry has put its result
    // back to NONE by then, so the same mode goes on.
    m_GameMode->OnStateChanged(newPhase);
    if (newPhase == GamePhase::RESET && m_GameMode->IsOver()) {
        m_GameMode->Stop();
        m_GameMode.reset();
    }
}
