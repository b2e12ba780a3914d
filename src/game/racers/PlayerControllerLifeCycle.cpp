// The race events of a racer: death, respawn and teleport, scripted movement, finishing.
#include <algorithm>

#include "game/flow/LevelNumberText.h"
#include "game/flow/SaveManager.h"
#include "game/racers/FeverController.h"
#include "game/racers/PlayerController.h"
#include "game/world/FinishZonePlacer.h"
#include "game/world/VictoryLine.h"
#include "game/world/WorldChunk.h"
#include "game/world/WorldGenerator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/spline/Spline.h"
#include "platform/spline/SplineController.h"
#include "platform/tween/DOTween.h"
#include "publisher/PublisherSdk.h"

// --- Death ----------------------------------------------------------------------------------------------

void PlayerController::HandleCollisionEnterEvent(const Collision& other) {
    // The fever controller gets every contact, deadly ones included, and gets it before Kill can
    // change the racer's state.
    if (FeverController* fever = m_FeverController) fever->PlayerCollisionEnter(other);
    GameObject* obstacle = other.gameObject();
    if (obstacle && obstacle->layer() == LayerMask::NameToLayer("Gameplay/KillingObstacle")) {
        Kill();
        TrackKilledEvent(obstacle);
    }
}

void PlayerController::Kill() {
    // A racer already dead is left as it is: further contacts neither switch its mode nor stop it
    // again until Respawn clears the flag.
    if (IsDead) return;
    IsDead = true;
    ChangeMoveMode(EPlayerMoveMode::WALK);
    if (Rigidbody* rb = m_RB) rb->SetVelocity(Vec3::zero);
}

// Sent for every deadly contact of the race, also of a racer already dead, so the count shows which obstacles bite.
// Only during the race: its level is the saved one until a win raises it.
void PlayerController::TrackKilledEvent(const GameObject* other) {
    if (!other || !IsRacing()) return;
    const WorldChunk* chunk = other->GetComponentInParent<WorldChunk>(true);
    PublisherSdk::TrackCustomEvent("Killed", {{"Level", LevelNumberText(SaveManager::GetLevel())},
                                              {"ObstacleName", other->name()},
                                              {"ChunkName", chunk ? chunk->gameObject()->name() : std::string()}});
}

// --- Back on the course -----------------------------------------------------------------------------------

void PlayerController::Respawn(const Vector3& position) {
    ChangeMoveMode(EPlayerMoveMode::WALK);
    if (Transform* body = m_Body) body->SetPosition(position);
    if (Rigidbody* rb = m_RB) rb->SetVelocity(Vec3::zero);
    // Has to follow the move: it samples the floor under the body, so run earlier it would leave
    // the walk target at the old place.
    ForceUpdateTarget();
    Finished = false;
    IsDead = false;
}

void PlayerController::Teleport(float zPosition) {
    Transform* body = m_Body;
    if (!body) return;
    Vector3 point = body->position();
    // The sphere starts at height 100 and can touch floor up to half a metre beside the racer's X.
    // At most six hits fit in m_Hits, and their order is not relied on, hence the search for the
    // highest.
    int count = Physics::SphereCastNonAlloc({point.x, 100, zPosition}, 0.5f, Vec3::down, m_Hits, Physics::c_Infinity,
                                            m_WorldLayerMask);
    const RaycastHit* highest = nullptr;
    for (int i = 0; i < count; ++i)
        if (!highest || m_Hits[size_t(i)].point.y > highest->point.y) highest = &m_Hits[size_t(i)];
    // The contact point replaces X and Z as well as the height. With no hit, point is still the
    // body's own position and zPosition has no effect.
    if (highest) point = highest->point;
    body->SetPosition(point + Vector3(0, m_HeightOffset, 0));
    ForceUpdateTarget();
}

// --- Scripted movement ------------------------------------------------------------------------------------

void PlayerController::DoScriptedMovement(Spline* path, const AnimationCurve& speedCurve, EPlayerMoveMode moveMode,
                                          float tfOffset) {
    SplineController* follower = m_SplineController;
    Transform* body = m_Body;
    if (IsInScriptedMovement || !path || !follower || !body) return;
    // Before the flag: the switch is refused during scripted movement.
    ChangeMoveMode(moveMode);
    IsInScriptedMovement = true;
    // Kinematic, so that gravity and contacts do not work against the positions written along the
    // way.
    if (Rigidbody* rb = m_RB) rb->SetIsKinematic(true);
    m_ScriptedMovStartProgress = 0;
    m_ScriptedMovStartPos = body->position();
    // The nearest-point search works in the spline's own space, so the world position is converted
    // first.
    float nearest = path->GetNearestPointTF(path->transform()->InverseTransformPoint(m_ScriptedMovStartPos));
    // Capped at the spline's end: nearest 0.95 with an offset of 0.1 joins at 1, not 1.05.
    follower->SetRelativePosition(std::min(1.0f, nearest + tfOffset));
    m_SplineStartPos = path->InterpolateWorld(follower->relativePosition());
    m_ScriptedMovementSpline = path;
    // Kept as a copy, so the caller's curve need not outlive the movement.
    m_ScriptedMovSpeedCurve = speedCurve;
    follower->SetIgnoreDirection(moveMode == EPlayerMoveMode::ROLL);
}

void PlayerController::ScriptedMovementFixedUpdate() {
    SplineController* follower = m_SplineController;
    Spline* path = m_ScriptedMovementSpline;
    Transform* body = m_Body;
    if (!follower || !body) return;
    // The movement has two stages: a straight approach that this method moves itself, then the
    // spline, where the follower moves the body and only its speed is set here.
    if (m_ScriptedMovStartProgress < 1) {
        // Straight to the spline at the speed the curve gives where the racer will join it.
        float speed = m_ScriptedMovSpeedCurve.Evaluate(follower->relativePosition());
        body->SetPosition(Vec3::Lerp(m_ScriptedMovStartPos, m_SplineStartPos, m_ScriptedMovStartProgress));
        float distance = Vec3::Distance(m_ScriptedMovStartPos, m_SplineStartPos);
        // Progress grows by the step's share of the approach time: 4 m at 8 m/s take 0.5 s, so a
        // step of 0.02 s adds 0.04. A racer already at the joining point has zero time to cover,
        // which makes the share infinite and ends the approach at once.
        m_ScriptedMovStartProgress += Time::fixedDeltaTime() / (distance / speed);
        if (m_ScriptedMovStartProgress > 1) {
            follower->SetSpeed(m_ScriptedMovSpeedCurve.Evaluate(follower->relativePosition()));
            follower->SetSpline(path);
            follower->Play();
            // Any value from 1 up keeps later steps out of the approach branch.
            m_ScriptedMovStartProgress = 2;
        }
        return;
    }
    float position = follower->relativePosition();
    // The approximate test also accepts a position that rounding leaves just short of 1, so the
    // racer is not held on the spline.
    if (position < 1 && !Mathf::Approximately(position, 1)) {
        follower->SetSpeed(m_ScriptedMovSpeedCurve.Evaluate(position));
        return;
    }
    follower->Stop();
    follower->SetSpline(nullptr);
    IsInScriptedMovement = false;
    if (Rigidbody* rb = m_RB) {
        // Physics takes over again before the exit velocity is set, as a kinematic body is not
        // driven by its velocity.
        rb->SetIsKinematic(false);
        // The tangent is turned to world space and cut to length 1, so the curve's last value
        // alone is the exit speed: 12 there means 12 m/s. Without a spline the racer leaves along
        // +Z.
        Vector3 exit = path ? Vec3::Normalized(path->transform()->TransformDirection(path->GetLastSegmentEndTangent()))
                            : Vec3::forward;
        rb->SetVelocity(exit * m_ScriptedMovSpeedCurve.Evaluate(1));
    }
    m_ScriptedMovementSpline = nullptr;
    m_ScriptedMovSpeedCurve = AnimationCurve();
}

// --- Finishing ----------------------------------------------------------------------------------------------

void PlayerController::OnHitCurrencyZone(PlayerController* player) {
    // A hit by another racer leaves this one's end spot alone.
    if (player == this) HoldEndSpot();
}

void PlayerController::HoldEndSpot() {
    if (Transform* body = m_Body) m_HitCurrencyZonePosition = body->position();
}

namespace {
// Less forward than this (m) over c_StuckSeconds and a racer is getting nowhere: standing, or treading in place
// against the finishers crowding the first coin zone's entrance.
constexpr float c_StuckProgress = 1;
// Past the line there is no forward push: a racer that got nowhere this long (game seconds) short of every coin
// zone would stand there forever.
constexpr float c_StuckSeconds = 3;
}  // namespace

bool PlayerController::StuckStill() {
    const Transform* body = m_Body;
    if (!body) return false;
    const float z = body->position().z;
    if (m_StillSeconds == 0 || z > m_StillSinceZ + c_StuckProgress) {
        m_StillSinceZ = z;
        m_StillSeconds = Time::fixedDeltaTime();
    } else {
        m_StillSeconds += Time::fixedDeltaTime();
    }
    return m_StillSeconds >= c_StuckSeconds;
}

// Nothing under the course catches a racer: without this it would fall, or glide on, forever.
void PlayerController::CheckLeftCourse() {
    const WorldGenerator* world = m_World;
    const Transform* body = m_Body;
    if (!world || !body || IsDead) return;
    const Vector3 position = body->position();
    // Thrown over the line's trigger or under it, a racer past the line has finished all the same.
    if (VictoryLine* line = VictoryLine::Instance();
        line && !HasCrossedFinishLine && line->gameObject()->activeInHierarchy() && position.z > line->GetZ())
        line->Cross(*this, 0);
    if (EndZoneCoins >= 0) return;
    const bool fellOut = position.y < world->FallOutHeight();
    if (!HasCrossedFinishLine) {
        if (fellOut) Kill();
        return;
    }
    FinishZonePlacer* zone = world->CurrentFinishZone();
    const bool stuck = StuckStill();
    if (!zone || !(fellOut || stuck || zone->IsAtEnd(position.z))) return;
    if (!zone->EndOnFirstPassedCoinZone(this)) {
        EndZoneCoins = 0;
        HoldEndSpot();
    }
}

void PlayerController::CheckGameEnd() {
    // Zero coins count as a zone reached; only the initial −1 keeps the race open.
    if (!HasCrossedFinishLine || EndZoneCoins < 0) return;
    Finished = true;
    if (Rigidbody* rb = m_RB) {
        Vector3 v = rb->velocity();
        // Only forward speed is removed, so a racer still in the air goes on falling.
        rb->SetVelocity({v.x, v.y, 0});
    }
}

void PlayerController::OutsideGameUpdate() {
    ChangeMoveMode(EPlayerMoveMode::WALK);
    if (!Finished) return;
    // A finished racer slows by 4 % a frame and walks back to its end spot.
    if (Rigidbody* rb = m_RB) {
        rb->SetAngularVelocity(Vec3::zero);
        Vector3 v = rb->velocity();
        // The braking stops at 3 m/s: from 10 m/s the speed goes 9.6, 9.2 and so on, and drops
        // below 3 after about 30 frames. Slower or backward speeds pass unchanged, and vertical
        // speed is kept for falling.
        rb->SetVelocity({0, v.y, v.z > 3 ? v.z * 0.96f : v.z});
    }
    if (Transform* body = m_Body) body->SetRotation(Quat::identity);
    if (Transform* target = m_Target) target->SetPosition(m_HitCurrencyZonePosition + Vector3(0, 2, 0));
}

void PlayerController::PlayPerfectStartFX(float duration) {
    ParticleSystem* fx = m_PerfectStartFX;
    if (!fx) return;
    fx->Play(true);
    // StopEmitting ends new particles only; those already in the air live out their time.
    DOTween::DelayedCall(duration, [fx] { fx->Stop(true, ParticleSystemStopBehavior::StopEmitting); }).SetTarget(fx);
}
