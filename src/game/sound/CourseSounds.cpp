/*
 * Turns course obstacles into sound by comparing their state with what was noted a frame earlier.
 * The world generator's event hands over the chunks, Take fills one list per obstacle kind, and
 * LateUpdate walks those lists, playing a sound on a change and then storing the new state. Lava
 * is the exception: a single loop, kept by handle, is moved to the nearest lava point. The lists
 * hold references into the course, so they are rebuilt whole with every generated course that
 * arrives while audio is active.
 */
#include "game/sound/CourseSounds.h"

#include <algorithm>

#include "game/flow/PlayerManager.h"
#include "game/obstacles/Booster.h"
#include "game/obstacles/FallingObstacleController.h"
#include "game/obstacles/Glass.h"
#include "game/obstacles/Lava.h"
#include "game/obstacles/Pendelum.h"
#include "game/racers/PlayerController.h"
#include "game/sound/SoundBoard.h"
#include "game/world/WorldChunk.h"
#include "game/world/WorldGenerator.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"

namespace {
/// A falling body that stops this suddenly (m/s of downward speed lost in a frame) has hit something.
constexpr float c_ImpactSpeed = 4;
/// The swing is heard from the point this far down the pendulum's arm (m), where the head passes.
constexpr float c_SwingArm = 3;
/// Bodies falling faster than this (m/s) are loud; slower ones fade.
constexpr float c_LoudImpactSpeed = 15;
}  // namespace

void CourseSounds::Awake() {
    m_Board = SoundBoard::Shipped();
    m_Generated = WorldGenerator::OnWorldGenerated.Subscribe([this](const std::vector<WorldChunk*>& chunks) {
        if (Audio::active()) Take(chunks);
    });
}

void CourseSounds::OnDestroy() { Audio::Stop(m_LavaLoop); }

// Clearing first drops the previous course's records, so Take can run again for each new course;
// null chunks are skipped.
void CourseSounds::Take(const std::vector<WorldChunk*>& chunks) {
    m_Panes.clear(), m_Pads.clear(), m_Swings.clear(), m_Drops.clear(), m_Lavas.clear();
    for (WorldChunk* chunk : chunks) {
        if (!chunk) continue;
        const GameObject& root = *chunk->gameObject();
        // The pane starts with its present state, so one that is already shattered when noted
        // makes no sound.
        for (Glass* glass : root.GetComponentsInChildren<Glass>(true))
            m_Panes.push_back({glass, glass->HasShattered()});
        for (Booster* booster : root.GetComponentsInChildren<Booster>(true)) m_Pads.push_back({booster, {}});
        for (Pendelum* pendulum : root.GetComponentsInChildren<Pendelum>(true)) m_Swings.push_back({pendulum});
        for (Lava* lava : root.GetComponentsInChildren<Lava>(true)) m_Lavas.push_back(lava);
        // One record per body, not per controller, since bodies land at different moments; a name
        // starting with "Crate" picks the crate sound, anything else the rock.
        for (FallingObstacleController* fall : root.GetComponentsInChildren<FallingObstacleController>(true))
            for (const Ref<Rigidbody>& body : fall->m_Obstacles)
                if (body) m_Drops.push_back({body, body->gameObject()->name().starts_with("Crate")});
    }
}

void CourseSounds::LateUpdate() {
    if (!Audio::active() || !m_Board) return;
    const SoundBoard& board = *m_Board;
    const float dt = Time::deltaTime();

    for (Pane& pane : m_Panes) {
        if (!pane.glass) continue;
        if (pane.glass->HasShattered() && !pane.shattered)
            Audio::PlayAt(board.m_Glass, pane.glass->transform()->position());
        // Stored whether or not a sound played, so the crash is heard once, on the frame the state
        // turns.
        pane.shattered = pane.glass->HasShattered();
    }

    if (const PlayerManager* roster = PlayerManager::Instance()) {
        const auto& racers = roster->Players();
        for (Pad& pad : m_Pads) {
            if (!pad.booster) continue;
            // The flags follow the roster's order and size; slots added here start as not held.
            pad.holding.resize(racers.size(), false);
            for (size_t i = 0; i < racers.size(); ++i) {
                const bool holding = racers[i] && pad.booster->HasPlayerRegistered(racers[i]);
                if (holding && !pad.holding[i])
                    Audio::PlayAt(board.m_Booster, pad.booster->transform()->position(),
                                  racers[i]->IsHuman() ? 1.f : board.m_ComputerGain);
                pad.holding[i] = holding;
            }
        }
    }

    for (Swing& swing : m_Swings) {
        if (!swing.pendulum || !swing.pendulum->gameObject()->activeInHierarchy()) continue;
        const Vector3 tip = swing.pendulum->transform()->TransformPoint(Vector3(0, -c_SwingArm, 0));
        // With no time passed the velocity is zero, which avoids dividing by zero and cannot pass
        // the turn test below.
        const Vector3 velocity = dt > 0 ? (tip - swing.tip) / dt : Vector3(0, 0, 0);
        // It turns at each end of its arc: the whoosh swells through the next pass.
        if (glm::dot(velocity, swing.velocity) < 0) Audio::PlayAt(board.m_Swing, tip);
        swing.tip = tip, swing.velocity = velocity;
    }

    for (Drop& drop : m_Drops) {
        if (!drop.body) continue;
        // Rising counts as zero fall speed, so a bounce upward reads as a full stop.
        const float fallSpeed = std::max(0.f, -drop.body->velocity().y);
        // A body falling at 12 m/s and stopped within a frame loses 12, more than 4, and sounds at
        // 12 / 15 = 0.8; the level does not go below 0.3.
        if (drop.fallSpeed - fallSpeed > c_ImpactSpeed)
            Audio::PlayAt(drop.crate ? board.m_CrateLand : board.m_RockLand, drop.body->transform()->position(),
                          std::clamp(drop.fallSpeed / c_LoudImpactSpeed, 0.3f, 1.f));
        drop.fallSpeed = fallSpeed;
    }

    if (const Camera* camera = Camera::main()) ListenToLava(camera->transform()->position());
}

void CourseSounds::ListenToLava(const Vector3& listener) {
    const Lava* nearest = nullptr;
    Vector3 nearestPoint{0, 0, 0};
    float nearestDistance = 0;
    for (const Ref<Lava>& lava : m_Lavas) {
        if (!lava || !lava->gameObject()->activeInHierarchy()) continue;
        // Clamping gives the point of the collider's box closest to the camera: for a box from x 0
        // to 10 and a camera at x 4, x stays 4, so a long strip bubbles alongside the camera
        // rather than from its centre.
        const Vector3 point =
            lava->m_Collider ? glm::clamp(listener, lava->m_Collider->bounds().min(), lava->m_Collider->bounds().max())
                             : lava->transform()->position();
        const float distance = glm::length(point - listener);
        if (!nearest || distance < nearestDistance) nearest = lava, nearestPoint = point, nearestDistance = distance;
    }
    if (!nearest) {
        Audio::Stop(m_LavaLoop, 0.5f);
        // An emptied handle lets the loop start anew when lava is next found.
        m_LavaLoop = {};
        return;
    }
    if (!m_LavaLoop) m_LavaLoop = Audio::PlayAt(m_Board->m_Lava, nearestPoint, 0.f);
    Audio::MoveTo(m_LavaLoop, nearestPoint);
}

REGISTER_COMPONENT(CourseSounds)
