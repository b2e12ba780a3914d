#include "app/Bot.h"

#include "app/MenuButtons.h"
#include "game/flow/FSMManager.h"
#include "game/flow/PlayerManager.h"
#include "game/ui/EliminationFailureView.h"
#include "game/ui/EliminationSuccessView.h"
#include "game/ui/FailureView.h"
#include "game/ui/RewardedVideoView.h"
#include "game/ui/StartView.h"
#include "game/ui/SuccessView.h"
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/math/Vec.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/RectTransform.h"
#include "publisher/LocalPublisherBackend.h"
#include "publisher/PublisherSdk.h"
#include "publisher/WindowPublisherPresenter.h"

namespace {
/// The end screen's Continue button, when the screen exists and shows.
template <class T> const Button* ContinueButton() {
    const T* view = T::Instance();
    const GameObject* button = view && view->Visible() ? view->m_ContinueButton.get() : nullptr;
    return button ? button->GetComponent<Button>() : nullptr;
}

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
// The weakest bot taps the start screen this many frames after the arrow came into the best tier: late
// enough to miss it by two tiers, as the arrow lingers near the bottom of its swing.
constexpr int c_SlowestStartTapFrames = 36;
}  // namespace

void Bot::SetSkill(float skill, unsigned seed) {
    m_Skill = skill;
    m_Random.seed(seed + 1);
}

void Bot::BeginFrame() {
    FSMManager* flow = FSMManager::Instance();
    if (!flow) return;
    const GamePhase phase = flow->CurrentPhase();
    if (ReleaseTap()) return;
    if (phase == GamePhase::MAIN_MENU) {
        m_RaceStart = -1;
        if (m_Spend && m_Spender.Spend()) return;
        if (++m_MenuFrames >= c_MenuFrames) TapPlay();
        return;
    }
    m_MenuFrames = 0;
    m_Spender.Reset();
    if (phase == GamePhase::START) return TimeTheStart();
    m_StartDelay = -1;
    TimeTheRace(phase);
    if (m_TapsScreens && TapScreens()) return;
    const bool moving = phase == GamePhase::GAME && Time::time() - m_RaceStart >= m_LateStart;
    bool press = moving && Perceive(WantsToWalk());
    // A racer that rolls under a held pointer gets its legs back only from a new press: let go for a frame.
    if (press && m_Pressed && HumanRolls()) press = false;
    // A respawned racer waits, held in place, for a press, as a player taps to go on.
    if (moving && HumanWaitsForPress()) press = true;
    if (press == m_Pressed) return;
    m_Pressed = press;
    // The middle of the screen, where a thumb would rest.
    Engine::Get().System<Input>().FeedPointer(press, float(Screen::width()) / 2, float(Screen::height()) * 0.75f);
    // Fed input counts from the next frame; the bot decides one frame ahead, as a player's reaction lags.
}

bool Bot::ReleaseTap() {
    if (!m_Tapping) return false;
    Engine::Get().System<Input>().FeedPointer(false, m_TapPoint.x, m_TapPoint.y);
    m_Tapping = false;
    return true;
}

void Bot::TapPlay() { Tap(ReadyMenuButton(MenuButton::Play)); }

void Bot::TimeTheStart() {
    const StartView* view = StartView::Instance();
    const EventTrigger* area =
        view && view->Visible() && !view->InTransition() ? view->m_ArrowInputTrigger.get() : nullptr;
    if (!area || !area->isActiveAndEnabled()) return;
    // It waits for the arrow to reach the best tier, then reacts as late as its skill makes it.
    if (m_StartDelay < 0) {
        if (view->GetTier() != 0) return;
        m_StartDelay = int((1 - m_Skill) * c_SlowestStartTapFrames + 0.5f);
    }
    if (m_StartDelay-- > 0) return;
    Tap(area->gameObject()->GetComponent<RectTransform>());
}

bool Bot::TapScreens() {
    if (m_Pressed) return false;
    // A placeholder ad (--ads placeholder) waits for its close button once it has run.
    if (auto* backend = dynamic_cast<LocalPublisherBackend*>(&PublisherSdk::Backend()))
        if (auto* window = dynamic_cast<WindowPublisherPresenter*>(&backend->presenter()))
            if (Tap(window->FinishedAdClose())) return true;
    if (const RewardedVideoView* offer = RewardedVideoView::Instance(); offer && offer->Visible()) {
        if (offer->VideoShowing()) return true;
        if (!m_TriedVideo && Tap(offer->m_RVFakeButton)) return m_TriedVideo = true;
        return Tap(offer->m_SkipButton);
    }
    m_TriedVideo = false;
    return Tap(ContinueButton<SuccessView>()) || Tap(ContinueButton<FailureView>()) ||
           Tap(ContinueButton<EliminationSuccessView>()) || Tap(ContinueButton<EliminationFailureView>());
}

bool Bot::Tap(const Button* button) {
    if (!button || !button->isActiveAndEnabled() || !button->IsInteractable()) return false;
    return Tap(button->gameObject()->GetComponent<RectTransform>());
}

bool Bot::Tap(const RectTransform* rect) {
    std::array<Vector2, 4> corners;
    if (!rect || !Engine::Get().System<CanvasSystem>().GetScreenCorners(*rect, corners)) return false;
    m_TapPoint = (corners[0] + corners[2]) * 0.5f;
    Engine::Get().System<Input>().FeedPointer(true, m_TapPoint.x, m_TapPoint.y);
    m_Tapping = true;
    return true;
}

bool Bot::Perceive(bool wanted) {
    if (m_Skill >= 1) return wanted;
    const auto reactionFrames = size_t((1 - m_Skill) * c_SlowestReactionFrames + 0.5f);
    m_Reactions.push_back(wanted);
    while (m_Reactions.size() > reactionFrames + 1) m_Reactions.pop_front();
    const bool seen = m_Reactions.front();
    const float mistakeChance = (1 - m_Skill) * c_WorstMistakesPerSecond / c_FramesPerSecond;
    // A bare linear congruential draw, not a library distribution, so runs repeat on every build.
    const float draw =
        float(m_Random() - std::minstd_rand::min()) / float(std::minstd_rand::max() - std::minstd_rand::min());
    if (m_MistakeFrames == 0 && draw < mistakeChance) m_MistakeFrames = c_MistakeFrames;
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

bool Bot::HumanWaitsForPress() const {
    PlayerManager* roster = PlayerManager::Instance();
    const PlayerController* human = roster ? roster->HumanPlayer() : nullptr;
    const Rigidbody* body = human ? human->m_RB.get() : nullptr;
    return body && !human->IsDead && body->isKinematic();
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
