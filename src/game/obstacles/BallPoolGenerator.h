#pragma once
#include <vector>

#include "platform/core/Archive.h"
#include "platform/core/Component.h"

class Collider;
class Rigidbody;

/// Fills a box with physical balls at start, in distinct random cells of a grid, and hides the balls that
/// fall behind the camera. Once the balls have settled, the pool sleeps (costing the physics nothing) until
/// a racer comes within reach of its box; from then on it is simulated as usual.
class BallPoolGenerator : public Component {
public:
    /// Ball diameter and grid cell size, m.
    float m_Diameter = 1;
    int m_Count = 30;
    /// Its position is the box's centre, its local scale the box's size.
    Ref<Transform> m_SpawnArea;
    /// Kept only in the leftmost lane, so the pool spills into no lane beside the course.
    Ref<Collider> m_LeftWall;
    /// Kept only in the human racer's lane, the rightmost.
    Ref<Collider> m_RightWall;
    /// Ball templates, each a rigid body.
    std::vector<Ref<Rigidbody>> m_BallPrefabs;

    /// Cell indices not yet drawn, shared by every pool (each fills it anew at its start).
    static inline std::vector<int> m_Indices;

    const std::vector<Ref<Transform>>& balls() const { return m_Balls; }

    /// Whether the balls are held asleep now, waiting for a racer.
    bool isDormant() const { return m_Dormant; }

    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void Visit(Archive& archive) override;

private:
    void KeepWallsOfOuterLanes();
    bool RacerWithinReach() const;
    void SetBallsAsleep(bool asleep);
    std::vector<Ref<Transform>> m_Balls;
    Ref<Transform> m_Camera;
    float m_SettleTimeLeft = 0;
    bool m_Dormant = false;
    bool m_Woken = false;
};
