/*
 * Drives a race's life from phase changes: RESET empties the level and then the roster, and
 * MAIN_MENU builds the next race. The play buttons enter through PlayGame, which only asks the
 * phase machine for the next phase and leaves the work to its subscribers. A manager that does not
 * exist is skipped, and the remaining steps still run.
 */
#include "game/flow/GeneralManager.h"

#include "game/flow/FSMManager.h"
#include "game/flow/GameModeManager.h"
#include "game/flow/PlayerManager.h"
#include "game/flow/StartManager.h"
#include "game/world/WorldGenerator.h"

void GeneralManager::Awake() {
    m_PhaseSubscription = FSMManager::onGamePhaseChanged.Subscribe(
        [this](GamePhase oldPhase, GamePhase newPhase) { OnGamePhaseChanged(oldPhase, newPhase); });
}

void GeneralManager::PlayGame() {
    StartManager* start = StartManager::Instance();
    bool specialStart = start && start->CurrentStartMode() != StartMode::None;
    if (FSMManager* fsm = FSMManager::Instance()) fsm->ChangePhase(specialStart ? GamePhase::START : GamePhase::GAME);
}

void GeneralManager::OnGamePhaseChanged(GamePhase, GamePhase newPhase) {
    if (newPhase == GamePhase::RESET) {
        if (WorldGenerator* world = WorldGenerator::Instance()) world->Clear();
        if (PlayerManager* players = PlayerManager::Instance()) players->Clear();
    } else if (newPhase == GamePhase::MAIN_MENU) {
        // Each step relies on the one before: the mode gives the racer count, the racers get launchers, and the
        // mode decides the lanes.
        GameModeManager* modes = GameModeManager::Instance();
        if (modes) modes->Init();
        if (PlayerManager* players = PlayerManager::Instance()) players->Setup();
        if (StartManager* start = StartManager::Instance()) start->Setup();
        // Without a mode manager the race counts as not solo, so 3 additional lanes are asked for;
        // a solo run asks for 0.
        bool solo = modes && modes->IsSoloMode();
        if (WorldGenerator* world = WorldGenerator::Instance()) world->Generate(solo ? 0 : c_AdditionalLaneCount);
    }
}

REGISTER_COMPONENT(GeneralManager)
