#pragma once
#include <vector>

#include "platform/core/Archive.h"
#include "platform/core/Component.h"

class Collider;
class Rigidbody;

/// Fills a box with physical balls at start, in distinct random cells of a grid, and hides the balls that
/// fall behind the camera.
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

    void Start() override;
    void Update() override;
    void Visit(Archive& archive) override;

private:
    void KeepWallsOfOuterLanes();
    std::vector<Ref<Transform>> m_Balls;
    Ref<Transform> m_Camera;
};
