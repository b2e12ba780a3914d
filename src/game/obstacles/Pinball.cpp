/*
 * Runs one racer's launch in steps driven partly by the race start and partly by animation events.
 * Place binds the racer and sets the launcher on the floor; Push stores the tier and callback and
 * gives the racer its boost; OnPushed later uses both. m_TierIndex carries the choice from Push to
 * the events, and m_FollowCamTimer links OnPushed to the SlowMotion coroutine. For a perfect human
 * launch StartSlowMo has to come first and OnPushed while the coroutine runs, because the
 * countdown OnPushed starts is what lets the camera follow again.
 */
#include "game/obstacles/Pinball.h"

#include <algorithm>

#include "game/flow/PlayerManager.h"
#include "game/presentation/MainCamera.h"
#include "game/racers/FeverController.h"
#include "game/racers/PlayerController.h"
#include "platform/anim/AnimationEvents.h"
#include "platform/anim/Animator.h"
#include "platform/core/Archive.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/haptics/Haptics.h"
#include "platform/math/Mathf.h"
#include "platform/math/Vec.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/ParticleSystem.h"

namespace {
// The perfect launch's effect and camera shake last this long, in seconds.
constexpr float c_PerfectStartFxDuration = 0.95f;
// Real seconds after the launch before the camera, held by the slow motion, follows the racer again.
constexpr float c_FollowCameraDelay = 0.2f;
}  // namespace

void StartBoostTier::Visit(Archive& archive) {
    archive.Field("m_Velocity", m_Velocity);
    archive.Field("m_Haptic", m_Haptic);
}

void Pinball::Visit(Archive& archive) {
    archive.Field("m_StartBoostTiers", m_StartBoostTiers);
    archive.Field("m_AITier", m_AITier);
    archive.Field("m_SlowMoStartTimeScale", m_SlowMoStartTimeScale);
    archive.Field("m_MaxSlowMoTime", m_MaxSlowMoTime);
    archive.Field("m_ExtentPosition", m_ExtentPosition);
    archive.Field("m_Animator", m_Animator);
    archive.Field("m_PerfectFx", m_PerfectFx);
}

float Pinball::QuinticEaseIn(float a, float b, float t) {
    t = Mathf::Clamp01(t);
    return a + (b - a) * t * t * t * t * t;
}

void Pinball::Place(PlayerController* player, float offset) {
    m_Player = player;
    const Transform* body = player ? player->m_Body.get() : nullptr;
    const Collider* collider = body ? body->gameObject()->GetComponent<Collider>() : nullptr;
    if (collider) {
        const Bounds bounds = collider->bounds();
        // The ray starts at the bottom rear edge of the racer's collider, so the launcher meets
        // the floor behind the racer rather than under its centre.
        const Vector3 origin(body->position().x, bounds.min().y, bounds.min().z);
        RaycastHit hit;
        if (Physics::Raycast(origin, Vec3::down, hit, Physics::c_Infinity, LayerMask::GetMask({"Gameplay/Floor"}))) {
            Transform* self = transform();
            // Solves position + rotation × extent = hit point: unturned, with an extent of (0, −1,
            // 0) and a hit at height 0, the origin ends up at height 1.
            self->SetPosition(hit.point - self->rotation() * m_ExtentPosition);
            self->SetPosition(self->position() - Vec3::forward * offset);
        }
    }
    if (player && player->IsHuman())
        if (PlayerManager* roster = PlayerManager::Instance())
            m_HumanSubscription =
                roster->onHumanPlayerInstantiated.Subscribe([this](PlayerController* human) { m_Player = human; });
}

void Pinball::Pull() {
    if (Animator* animator = m_Animator) animator->SetTrigger("Pull");
}

void Pinball::Push(int playerTier, std::function<void(PlayerController*)> playerPushed) {
    const int index = TierIndexFor(playerTier);
    // An empty tier table still yields index 0, so the size check is what turns it into a launch
    // speed of 0.
    const float velocity = index < int(m_StartBoostTiers.size()) ? m_StartBoostTiers[size_t(index)].m_Velocity : 0.0f;
    Push(playerTier, velocity, std::move(playerPushed));
}

void Pinball::Push(int playerTier, float overrideVelocity, std::function<void(PlayerController*)> playerPushed) {
    m_OnPlayerPushed = std::move(playerPushed);
    m_TierIndex = TierIndexFor(playerTier);
    PlayerController* player = m_Player;
    if (player) player->SetStartBoost(Vec3::forward * overrideVelocity);
    if (Animator* animator = m_Animator) animator->SetTrigger("Push");
    // A perfect tap spares every racer's fever charge the launch's first flight, not only the human's.
    if (playerTier == 0 && player)
        if (FeverController* fever = player->m_FeverController) fever->CheckGroundFlag = true;
}

int Pinball::TierIndexFor(int playerTier) const {
    const int tier = ServesHuman() ? playerTier : m_AITier;
    // The lower bound of 0 keeps the clamp range valid for an empty table. With three tiers, a
    // human tier of 5 becomes 2.
    const int last = std::max(0, int(m_StartBoostTiers.size()) - 1);
    return std::clamp(tier, 0, last);
}

const StartBoostTier* Pinball::Tier() const {
    return m_TierIndex < int(m_StartBoostTiers.size()) ? &m_StartBoostTiers[size_t(m_TierIndex)] : nullptr;
}

bool Pinball::ServesHuman() const {
    const PlayerController* player = m_Player;
    return player && player->IsHuman();
}

void Pinball::OnPushed() {
    PlayerController* player = m_Player;
    // The callback is cleared before it runs, so a repeated event cannot run it twice and a push
    // armed inside it is kept.
    if (auto pushed = std::exchange(m_OnPlayerPushed, nullptr)) pushed(player);
    const bool human = ServesHuman();
    if (human)
        if (const StartBoostTier* tier = Tier()) Haptics::Play(HapticType(tier->m_Haptic));
    ParticleSystem* perfectFx = m_PerfectFx;
    if (m_TierIndex == 0 && perfectFx) {
        if (player) player->PlayPerfectStartFX(c_PerfectStartFxDuration);
        perfectFx->Play();
        if (human)
            if (MainCamera* camera = MainCamera::Instance()) camera->ShakeScreen(c_PerfectStartFxDuration, true);
    }
    m_FollowCamTimer = c_FollowCameraDelay;
}

void Pinball::StartSlowMo() {
    // Drops a countdown left by an earlier launch, which would otherwise release the camera too
    // soon.
    m_FollowCamTimer = -1;
    if (ServesHuman() && m_TierIndex == 0) StartCoroutine(SlowMotion());
}

Coroutine Pinball::SlowMotion() {
    if (MainCamera* camera = MainCamera::Instance()) camera->ForceStopFollow = true;
    float t = 0;
    while (t < m_MaxSlowMoTime) {
        // With a start scale of 0.1, the scale halfway through is 0.1 + 0.9 × 0.03125 ≈ 0.128:
        // most of the recovery comes at the end.
        Time::SetTimeScale(QuinticEaseIn(m_SlowMoStartTimeScale, 1, t / m_MaxSlowMoTime));
        if (m_FollowCamTimer >= 0) {
            m_FollowCamTimer -= Time::unscaledDeltaTime();
            if (m_FollowCamTimer <= 0 || Mathf::Approximately(m_FollowCamTimer, 0)) {
                if (MainCamera* camera = MainCamera::Instance()) camera->ForceStopFollow = false;
                m_FollowCamTimer = -1;
            }
        }
        co_await NextFrame{};
        // Real time is needed here: scaled time would shrink with the time scale and stretch the
        // effect.
        t += Time::unscaledDeltaTime();
    }
    // The loop's last value falls short of 1, so normal speed is set exactly.
    Time::SetTimeScale(1);
}

REGISTER_COMPONENT(Pinball)
REGISTER_ANIMATION_EVENT(Pinball, OnPushed)
REGISTER_ANIMATION_EVENT(Pinball, StartSlowMo)
