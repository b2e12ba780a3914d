#pragma once
#include <vector>

#include "platform/core/Archive.h"
#include "platform/core/Component.h"
#include "platform/math/Types.h"

class Collider;
class Rigidbody;

/// Fills a box with physical balls at start, in distinct random cells of a grid, and hides the balls that
/// fall behind the camera. Once the balls have settled, the pool is dormant (out of the physics world,
/// costing it nothing) until a racer comes within reach of its row of pools, and again once every ball rests
/// with no racer near. Awake, only the balls a racer or a rolling ball is about to touch are simulated; the
/// others are parked where they rest, as fixed spheres.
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

    /// Whether the whole pool is out of the physics world now, waiting for a racer.
    bool isDormant() const { return m_Phase == Phase::Dormant; }
    /// Whether this ball is simulated now (not parked, not dormant).
    bool IsFree(size_t ball) const { return m_Phase != Phase::Dormant && m_States[ball].free; }

    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void Visit(Archive& archive) override;

private:
    enum class Phase { Settling, Dormant, Awake };
    struct BallState {
        bool free = true;
        int restSteps = 0;
        Vector3 parkedAt{0};
    };
    void KeepWallsOfOuterLanes();
    bool RacerWithinReach() const;
    void Sleep();
    void Wake();
    void FindRow();
    /// Frees, parks and passes pushes along for this step; whether any ball is free afterwards.
    bool UpdateBalls();
    void FreeBallsTouchedBy(const Vector3& position, const Vector3& velocity, float radius);
    void Free(size_t ball);
    /// Counts a ball parked at position and widens the box around the parked balls to hold it.
    void NoteParked(const Vector3& position);
    void Park(size_t ball);
    float BackmostBallZ() const;
    std::vector<Ref<Transform>> m_Balls;
    std::vector<BallState> m_States;
    /// The pools whose balls can meet this one's (itself included), found when it wakes.
    std::vector<Ref<BallPoolGenerator>> m_Row;
    /// The racers near the pool this step, with the squared distance within which each frees a ball.
    struct NearRacer {
        Vector3 position;
        float reach2;
    };
    std::vector<NearRacer> m_NearRacers;
    Ref<Transform> m_Camera;
    Phase m_Phase = Phase::Settling;
    float m_SettleTimeLeft = 0;
    float m_BackmostZ = 0;
    /// How many balls are parked, and a box around where they are (it only grows while any stays parked).
    int m_ParkedCount = 0;
    Vector3 m_ParkedLow{0}, m_ParkedHigh{0};
};
