#pragma once
#include <vector>

#include "game/flow/GamePhase.h"
#include "platform/core/Archive.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/math/Types.h"

class Rigidbody;

/// Holds bodies frozen in place and drops them, optionally with a push, when the racer of its own lane
/// reaches the trigger point.
class FallingObstacleController : public Component {
public:
    /// The bodies that fall.
    std::vector<Ref<Rigidbody>> m_Obstacles;
    /// Direction of the push: the forward axis turned by these Euler angles, degrees.
    Vector3 m_ForceDirAngles{0, 0, 0};
    /// Impulse of the push, N·s; approximately 0 means the bodies simply drop.
    float m_ForceIntensity = 0;
    /// Random addition to the push, drawn per body from [x, y].
    Vector2 m_RandomOffset{0, 0};
    /// Its x picks the lane's racer, its z the release distance.
    Ref<Transform> m_TriggerPosition;

    /// The body of the racer whose root is nearest to the trigger point along x; null without racers.
    Transform* GetLanePlayer() const;

    void Awake() override;
    void Visit(Archive& archive) override;

private:
    void OnGamePhaseChanged(GamePhase newPhase);
    Coroutine ReleaseCheck();
    void Release();

    Subscription m_PhaseChanged;
};
