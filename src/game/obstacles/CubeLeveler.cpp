/*
 * When a level is generated, each block's authored height is stored and the block is lowered until
 * its top is just above the ground. Activate then starts a coroutine that moves the blocks back
 * over a fixed time. m_FromTos links the two steps, with one entry per block in the order of
 * m_Cubes.
 */
#include "game/obstacles/CubeLeveler.h"

#include "game/world/WorldGenerator.h"
#include "platform/anim/AnimationEvents.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"

void CubeLeveler::Awake() {
    m_WorldGenerated = WorldGenerator::OnWorldGenerated.Subscribe(
        [this](const std::vector<WorldChunk*>& chunks) { OnWorldGenerated(chunks); });
}

void CubeLeveler::OnWorldGenerated(const std::vector<WorldChunk*>&) {
    const Transform* ground = m_GroundHeight;
    float groundY = ground ? ground->position().y : transform()->position().y;
    m_FromTos.assign(m_Cubes.size(), Vector2(0));
    for (size_t i = 0; i < m_Cubes.size(); ++i) {
        Collider* cube = m_Cubes[i];
        // An empty entry keeps its zero pair, so later indices still match m_Cubes.
        if (!cube) continue;
        Transform* block = cube->transform();
        Vector3 position = block->position();
        m_FromTos[i].y = position.y;
        // Moves the block by its top, wherever its pivot is: ground 0, offset 0.05 and top 2 shift
        // it by −1.95.
        position.y += groundY + m_Offset - cube->bounds().max().y;
        block->SetPosition(position);
        m_FromTos[i].x = position.y;
    }
}

void CubeLeveler::Activate() {
    if (m_Flag) return;
    m_Flag = true;
    StartCoroutine(RiseRoutine());
}

Coroutine CubeLeveler::RiseRoutine() {
    float duration = 1 / m_Speed;
    float start = Time::time();
    while (true) {
        float t = Time::time() - start;
        bool done = t > duration;
        // Before a level is generated m_FromTos is empty, and nothing moves.
        for (size_t i = 0; i < m_Cubes.size() && i < m_FromTos.size(); ++i) {
            Transform* block = m_Cubes[i] ? m_Cubes[i]->transform() : nullptr;
            if (!block) continue;
            Vector3 position = block->position();
            // The final pass sets the exact authored height, since t has gone past duration.
            position.y = done ? m_FromTos[i].y : Mathf::Lerp(m_FromTos[i].x, m_FromTos[i].y, t / duration);
            block->SetPosition(position);
        }
        if (done) co_return;
        co_await NextFrame();
    }
}

void CubeLeveler::Visit(Archive& archive) {
    archive.Field("m_Speed", m_Speed);
    archive.Field("m_Offset", m_Offset);
    archive.Field("m_GroundHeight", m_GroundHeight);
    archive.Field("m_Cubes", m_Cubes);
}

REGISTER_COMPONENT(CubeLeveler)
REGISTER_ANIMATION_EVENT(CubeLeveler, Activate)
