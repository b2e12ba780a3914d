/*
 * Turns the finger's presses and releases into walking, jumping and rolling, and reports the
 * human's race to the rest of the game. The base class does the moving; the overrides here call it
 * and add haptics, chunk counting, progress events and the final ranking. The chunk list is taken
 * when the phase becomes GAME, and both Update and Respawn read it through m_CurrentChunkIndex.
 * Fever, phase and upgrade changes arrive through subscriptions made in Awake.
 */
#include "game/racers/HumanPlayerController.h"

#include <algorithm>
#include <cmath>

#include "game/flow/FSMManager.h"
#include "game/flow/GameModeManager.h"
#include "game/flow/PlayerManager.h"
#include "game/meta/IncrementalManager.h"
#include "game/presentation/MainCamera.h"
#include "game/racers/FeverController.h"
#include "game/world/VictoryLine.h"
#include "game/world/WorldChunk.h"
#include "game/world/WorldGenerator.h"
#include "platform/core/GameObject.h"
#include "platform/core/ProcessReset.h"
#include "platform/core/Transform.h"
#include "platform/haptics/Haptics.h"
#include "platform/math/Vec.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace {
[[maybe_unused]] const bool c_InvertInputReset =
    ProcessReset::RegisterValue(ProcessReset::Layer::Game, HumanPlayerController::s_InvertInput);
[[maybe_unused]] const bool c_ProgressReset =
    ProcessReset::Register(ProcessReset::Layer::Game, [] { HumanPlayerController::OnProgress.Clear(); });
}  // namespace

void HumanPlayerController::Awake() {
    PlayerController::Awake();
    // A racer inside another object is a showcase copy, not the one that races.
    if (!transform()->parent())
        if (MainCamera* camera = MainCamera::Instance()) camera->SetTarget(this);
    m_FeverActivated = 0;
    if (FeverController* fever = m_FeverController) {
        m_FeverSubscription = fever->OnFeverActivated.Subscribe([this] { OnFeverActivated(); });
        m_FeverEffectSubscription = fever->OnFeverEffectActivated.Subscribe([this] { OnFeverEffectActivated(); });
    }
    m_PhaseSubscription = FSMManager::onGamePhaseChanged.Subscribe(
        [this](GamePhase, GamePhase newPhase) { OnGamePhaseChanged(newPhase); });
    m_LevelIncremented = IncrementalManager::OnLevelIncremented.Subscribe([this] { OnIncrementalLevelChanged(); });
}

void HumanPlayerController::Start() {
    PlayerController::Start();
    m_IsParachuteEndABTest = true;
    // The subscription reports later changes, so the levels already reached are read once here. It
    // must follow the base Start, which may set m_Incremental; without that flag the call returns
    // at once.
    OnIncrementalLevelChanged();
}

void HumanPlayerController::OnIncrementalLevelChanged() {
    if (!m_Incremental) return;
    if (const IncrementalManager* upgrades = IncrementalManager::Instance()) {
        m_LegsLevel = upgrades->StepOf(EIncrementalCategory::LEGS);
        m_ParachuteLevel = upgrades->StepOf(EIncrementalCategory::PARACHUTE);
    }
    // Runs even without a manager: the base then finds no effect data, logs a warning and leaves
    // the speed alone.
    RefreshIncrementalStats();
}

void HumanPlayerController::OnGamePhaseChanged(GamePhase newPhase) {
    if (newPhase != GamePhase::GAME) return;
    // Index and list change together, as the index has a meaning only for this list. Without a
    // world generator the list is empty: no chunk is counted and Respawn does nothing.
    m_CurrentChunkIndex = 0;
    const WorldGenerator* world = WorldGenerator::Instance();
    m_Chunks = world ? world->SpawnedChunks() : std::vector<WorldChunk*>();
}

// --- Input ------------------------------------------------------------------------------------------------

void HumanPlayerController::OnStartMove(const Vector3&) {
    if (!IsRacing() || IsDead) return;
    if (Rigidbody* rb = m_RB; rb && rb->isKinematic()) {
        // Waiting after a respawn, the racer moved only by the teleport: the press starts it from rest.
        rb->SetVelocity(Vec3::zero);
        rb->SetIsKinematic(false);
    }
    // Places the target on the floor found now, before the legs come out; during a roll it may
    // have stayed behind.
    ForceUpdateTarget();
    ChangeMoveMode(s_InvertInput ? EPlayerMoveMode::ROLL : EPlayerMoveMode::WALK);
    TryToJump();
}

void HumanPlayerController::OnMove(const Vector3&) {}

void HumanPlayerController::OnEndMove(const Vector3&) {
    if (!IsRacing() || IsDead) return;
    // A release soon after the press does not roll at once: ChangeMoveMode holds the roll back
    // until the legs have been out for m_MinimumLegTime.
    ChangeMoveMode(s_InvertInput ? EPlayerMoveMode::WALK : EPlayerMoveMode::ROLL);
    if (s_InvertInput) TryToJump();
}

void HumanPlayerController::TryToJump() {
    if (HasCrossedFinishLine || !IsGrounded()) return;
    Jump();
    Haptics::Play(HapticType::MediumImpact);
}

// --- Race -------------------------------------------------------------------------------------------------

void HumanPlayerController::Update() {
    PlayerController::Update();
    if (!IsRacing()) return;
    const Transform* body = m_Body;
    // At most one chunk is passed per frame, and the index does not go back when the racer does.
    // With three chunks it stops at 2, because next is then 3 and outside the list.
    const size_t next = size_t(m_CurrentChunkIndex) + 1;
    if (body && next < m_Chunks.size()) {
        const WorldChunk* chunk = m_Chunks[next];
        const Transform* start = chunk ? chunk->m_StartPoint.get() : nullptr;
        if (start && start->position().z < body->position().z) ++m_CurrentChunkIndex;
    }
    // A scene without a finish line has no progress to show.
    const VictoryLine* line = VictoryLine::Instance();
    if (line) {
        // With the line at 200 and 150 still to go, min(-50, 0) gives 50 m covered. A distance
        // above 200 is cut to 0.
        const float finishZ = line->GetZ();
        OnProgress.Invoke(std::abs(std::min(DistanceFromFinish - finishZ, 0.0f)), finishZ);
    }
}

void HumanPlayerController::HandleCollisionEnterEvent(const Collision& other) {
    PlayerController::HandleCollisionEnterEvent(other);
    Haptics::Play(HapticType::LightImpact);
}

void HumanPlayerController::OnFeverActivated() {
    Haptics::Play(HapticType::HeavyImpact, true);
    ++m_FeverActivated;
}

void HumanPlayerController::OnFeverEffectActivated() { Haptics::Play(HapticType::MediumImpact); }

void HumanPlayerController::CheckGameEnd() {
    if (!IsDead && !HasCrossedFinishLine) return;
    // Goes first, because Finished is tested below. A racer past the line that is not Finished
    // leaves there and is asked again in the next physics step; once Finished, FixedUpdate stops
    // calling this.
    PlayerController::CheckGameEnd();
    if (IsDead) {
        Finished = true;
        // No coin zone to walk back to: it stays where it died.
        HoldEndSpot();
    } else if (!Finished) {
        return;
    }
    PlayerManager* players = PlayerManager::Instance();
    if (!players) return;
    // Has to come before ReceiveHumanRank, which passes on Rank and EndRanking as they stand at
    // that moment.
    players->ResolveFinalRanking(Multiplier);
    const GameModeManager* modes = GameModeManager::Instance();
    if (AGameMode* mode = modes ? modes->GameMode() : nullptr) mode->ReceiveHumanRank(Rank, players->EndRanking());
}

void HumanPlayerController::Respawn() {
    if (m_Chunks.empty()) return;
    // Capped at the last chunk: with five chunks, index 2 gives 3, and index 4 stays 4 instead of
    // reading past the end.
    const size_t index = size_t(std::min(m_CurrentChunkIndex + 1, int(m_Chunks.size()) - 1));
    const WorldChunk* chunk = m_Chunks[index];
    const Transform* start = chunk ? chunk->m_StartPoint.get() : nullptr;
    if (!start) return;
    // The racer is set half its collider's height plus 0.1 above the start point, so that it does
    // not begin inside the floor: extents.y of 0.5 gives 0.6.
    float halfHeight = 0;
    if (const Transform* body = m_Body)
        if (const auto* collider = body->GetComponent<Collider>()) halfHeight = collider->bounds().extents.y;
    // Keeps forces from moving the racer while it waits; OnStartMove switches this off again.
    if (Rigidbody* rb = m_RB) rb->SetIsKinematic(true);
    PlayerController::Respawn(start->position() + Vector3(0, halfHeight + 0.1f, 0));
}

REGISTER_COMPONENT(HumanPlayerController)
