#pragma once
#include <vector>

#include "platform/core/Archive.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/math/Types.h"

class Collider;
class WorldChunk;

/// Blocks sunk to just above the ground when the level is built, which rise back to their authored heights
/// when activated.
class CubeLeveler : public Component {
public:
    /// Rises per second: the rise lasts 1 / m_Speed seconds.
    float m_Speed = 3;
    /// Height of the blocks' tops above the ground while sunk, m.
    float m_Offset = 0.05f;
    /// Its world y is the ground height.
    Ref<Transform> m_GroundHeight;
    /// The blocks.
    std::vector<Ref<Collider>> m_Cubes;

    /// Sinks the blocks; raised with each generated level.
    void OnWorldGenerated(const std::vector<WorldChunk*>& chunks);
    /// Raises the blocks back; only the first call counts.
    void Activate();

    void Awake() override;
    void Visit(Archive& archive) override;

private:
    Coroutine RiseRoutine();

    /// Per block: x = sunk world y, y = authored world y.
    std::vector<Vector2> m_FromTos;
    bool m_Flag = false;
    Subscription m_WorldGenerated;
};
