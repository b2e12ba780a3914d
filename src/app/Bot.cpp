#include "app/Bot.h"

#include "game/flow/FSMManager.h"
#include "game/flow/GeneralManager.h"
#include "game/flow/PlayerManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/math/Vec.h"
#include "platform/physics/Physics.h"

namespace {
// How far ahead the bot looks, and how much lower the floor must be there to be worth rolling down.
constexpr float c_LookAhead = 6;
constexpr float c_RollDrop = 0.8f;
constexpr float c_ProbeHeight = 5;
}  // namespace

void Bot::BeginFrame() {
    FSMManager* flow = FSMManager::Instance();
    if (!flow) return;
    if (flow->CurrentPhase() == GamePhase::MAIN_MENU) {
        if (++m_MenuFrames >= c_MenuFrames)
            if (GeneralManager* general = GeneralManager::Instance()) general->PlayGame();
        return;
    }
    m_MenuFrames = 0;
    TimeTheRace(flow->CurrentPhase());
    bool press = flow->CurrentPhase() == GamePhase::GAME && WantsToWalk();
    // A racer that rolls under a held pointer gets its legs back only from a new press: let go for a frame.
    if (press && m_Pressed && HumanRolls()) press = false;
    if (press == m_Pressed) return;
    m_Pressed = press;
    // The middle of the screen, where a thumb would rest.
    Engine::Get().System<Input>().FeedPointer(press, float(Screen::width()) / 2, float(Screen::height()) * 0.75f);
    // Fed input counts from the next frame; the bot decides one frame ahead, as a player's reaction lags.
}

void Bot::TimeTheRace(GamePhase phase) {
    if (phase != GamePhase::GAME) return;
    if (m_RaceStart < 0) m_RaceStart = Time::time();
    PlayerManager* roster = PlayerManager::Instance();
    PlayerController* human = roster ? roster->HumanPlayer() : nullptr;
    if (m_RaceTime < 0 && human && human->HasCrossedFinishLine) m_RaceTime = Time::time() - m_RaceStart;
}

bool Bot::HumanRolls() const {
    PlayerManager* roster = PlayerManager::Instance();
    const PlayerController* human = roster ? roster->HumanPlayer() : nullptr;
    return human && human->m_MoveMode == PlayerController::EPlayerMoveMode::ROLL;
}

bool Bot::WantsToWalk() const {
    PlayerManager* roster = PlayerManager::Instance();
    PlayerController* human = roster ? roster->HumanPlayer() : nullptr;
    const Transform* body = human ? human->m_Body.get() : nullptr;
    if (!body || human->Finished || human->IsDead) return false;
    const Vector3 here = body->position();
    RaycastHit under, ahead;
    const bool floorUnder = Physics::Raycast(here + Vec3::up * c_ProbeHeight, Vec3::down, under, Physics::c_Infinity,
                                             human->m_WorldLayerMask, QueryTriggerInteraction::Ignore);
    const bool floorAhead =
        Physics::Raycast(here + Vec3::forward * c_LookAhead + Vec3::up * c_ProbeHeight, Vec3::down, ahead,
                         Physics::c_Infinity, human->m_WorldLayerMask, QueryTriggerInteraction::Ignore);
    // Walk over gaps and up climbs (walkers jump and glide); roll wherever the course falls away.
    if (!floorUnder || !floorAhead) return true;
    return ahead.point.y > under.point.y - c_RollDrop;
}
