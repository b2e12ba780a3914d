#pragma once
#include <functional>
#include <vector>

#include "game/racers/PlayerController.h"
#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Event.h"
#include "platform/math/Types.h"

class Animator;
class ParticleSystem;

/// The launch of one start tier; tier 0 is the perfect start.
struct StartBoostTier {
    /// Forward launch speed, metres per second.
    float m_Velocity = 0;
    /// The HapticType played for the human racer at the launch.
    int m_Haptic = 0;
    void Visit(Archive& archive);
};

/// The spring launcher behind one racer at a pinball start. The race start places it, pulls it back and
/// arms the push; its push animation then calls OnPushed at the moment the spring hits the racer and
/// StartSlowMo when a perfect human launch should slow the game down for a moment.
class Pinball : public Component {
public:
    std::vector<StartBoostTier> m_StartBoostTiers;
    /// Tier a computer racer is launched with.
    int m_AITier = 2;
    /// Time scale at the start of a perfect launch's slow motion; it eases back to 1.
    float m_SlowMoStartTimeScale = 0.1f;
    /// Real seconds of that slow motion.
    float m_MaxSlowMoTime = 1;
    /// From the launcher's origin to where it meets the floor, in its own axes.
    Vector3 m_ExtentPosition{0, 0, 0};
    /// Takes the triggers "Pull" and "Push".
    Ref<Animator> m_Animator;
    /// Played on a perfect start; optional.
    Ref<ParticleSystem> m_PerfectFx;

    /// The racer this launcher serves.
    PlayerController* Player() const { return m_Player.get(); }

    /// Serves the racer and stands on the floor under it, offset metres behind; keeps its place when no
    /// floor is found. The human racer's launcher follows the racer when the roster re-creates it.
    void Place(PlayerController* player, float offset);
    /// Starts the pull-back.
    void Pull();
    /// Arms the push: the racer will leave with overrideVelocity along world forward; playerPushed runs
    /// once, with the racer, when the spring hits it.
    void Push(int playerTier, float overrideVelocity, std::function<void(PlayerController*)> playerPushed);
    /// As above, with the speed of the tier the racer gets.
    void Push(int playerTier, std::function<void(PlayerController*)> playerPushed);
    /// Animation event: the spring hits the racer.
    void OnPushed();
    /// Animation event: a perfect human launch slows the game down from here.
    void StartSlowMo();

    /// a + (b − a) × t⁵, t clamped to 0…1.
    static float QuinticEaseIn(float a, float b, float t);

    void Visit(Archive& archive) override;

private:
    /// The tier the racer gets for the player's tier: its own for the human, m_AITier for the others,
    /// clamped to the table.
    int TierIndexFor(int playerTier) const;
    const StartBoostTier* Tier() const;
    bool ServesHuman() const;
    Coroutine SlowMotion();

    Ref<PlayerController> m_Player;
    std::function<void(PlayerController*)> m_OnPlayerPushed;
    int m_TierIndex = 0;
    /// Real seconds until the camera follows again after a perfect launch; −1 when idle.
    float m_FollowCamTimer = 0;
    Subscription m_HumanSubscription;
};
