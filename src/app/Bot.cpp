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
// The weakest bot reacts this many frames late (a quarter second) ...
constexpr int c_SlowestReactionFrames = 15;
// ... and starts this many mistakes a second, each holding the wrong decision for c_MistakeFrames.
constexpr float c_WorstMistakesPerSecond = 1.5f;
constexpr int c_MistakeFrames = 18;
constexpr float c_FramesPerSecond = 60;
}  // namespace

void Bot::SetSkill(float skill, unsigned seed) {
    m_Skill = skill;
    m_Random.seed(seed + 1);
}

void Bot::BeginFrame() {
    FSMManager* flow = FSMManager::Instance();
    if (!flow) return;
    const GamePhase phase = flow->CurrentPhase();
    if (phase == GamePhase::MAIN_MENU) {
        m_RaceStart = -1;
        if (m_Spend && m_Spender.Spend()) return;
        if (++m_MenuFrames >= c_MenuFrames)
            if (GeneralManager* general = GeneralManager::Instance()) general->PlayGame();
        return;
    }
    m_MenuFrames = 0;
    m_Spender.Reset();
    if (phase == GamePhase::SUCCESS || phase == GamePhase::FAILURE) {
        // The end screen's tap to go on.
        if (++m_EndFrames >= c_EndFrames) flow->ChangePhase(GamePhase::RESET);
    } else {
        m_EndFrames = 0;
    }
    TimeTheRace(phase);
    bool press = phase == GamePhase::GAME && Perceive(WantsToWalk());
    // A racer that rolls under a held pointer gets its legs back only from a new press: let go for a frame.
    if (press && m_Pressed && HumanRolls()) press = false;
    if (press == m_Pressed) return;
    m_Pressed = press;
    // The middle of the screen, where a thumb would rest.
    Engine::Get().System<Input>().FeedPointer(press, float(Screen::width()) / 2, float(Screen::height()) * 0.75f);
    // Fed input counts from the next frame; the bot decides one frame ahead, as a player's reaction lags.
}

bool Bot::Perceive(bool wanted) {
    if (m_Skill >= 1) return wanted;
    const auto reactionFrames = size_t((1 - m_Skill) * c_SlowestReactionFrames + 0.5f);
    m_Reactions.push_back(wanted);
    while (m_Reactions.size() > reactionFrames + 1) m_Reactions.pop_front();
    const bool seen = m_Reactions.front();
    const float mistakeChance = (1 - m_Skill) * c_WorstMistakesPerSecond / c_FramesPerSecond;
    // A bare linear congruential draw, not a library distribution, so runs repeat on every build.
    const float draw = float(m_Random() - std::minstd_rand::min()) / float(std::minstd_rand::max() - std::minstd_rand::min());
    if (m_MistakeFrames == 0 && draw < mistakeChance)
        m_MistakeFrames = c_MistakeFrames;
    if (m_MistakeFrames == 0) return seen;
    --m_MistakeFrames;
    return !seen;
}

void Bot::TimeTheRace(GamePhase phase) {
    if (phase != GamePhase::GAME) return;
    if (m_RaceStart < 0) {
        m_RaceStart = Time::time();
        m_Timed = false;
    }
    PlayerManager* roster = PlayerManager::Instance();
    PlayerController* human = roster ? roster->HumanPlayer() : nullptr;
    if (!m_Timed && human && human->HasCrossedFinishLine) {
        m_RaceTime = Time::time() - m_RaceStart;
        m_Timed = true;
    }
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
