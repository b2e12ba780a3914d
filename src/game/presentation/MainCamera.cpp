/*
 * Steers a rig that chases the target racer and a child camera that holds a local pose inside it.
 * Each physics step FixedUpdate sets the field of view from the racer's speed, works out how far
 * to pull back for rivals, moves the rig and picks a speed effect. Follow moves the rig while
 * SetCamera tweens the camera in local space, so pose changes and the chase can overlap. m_Offset,
 * fixed by a lane layout or by the first target, ties rig to racer; the RESET phase restores the
 * starting pose.
 */
#include "game/presentation/MainCamera.h"

#include <cstdlib>

#include "game/flow/Constants.h"
#include "game/flow/FSMManager.h"
#include "game/flow/PlayerManager.h"
#include "game/racers/PlayerController.h"
#include "game/world/WorldGenerator.h"
#include "platform/core/Archive.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/haptics/Haptics.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/ComponentTweens.h"
#include "platform/tween/TransformTweens.h"

namespace {
// Restarting the field-of-view tween every step with this length makes it trail the speed by about as much.
constexpr float c_FOVTweenDuration = 0.5f;
// The alternative cohort's chase: a point far along the list, a long reach ahead and a stiff follow.
constexpr int c_SkarnelCameraPoint = 9;
constexpr Vector3 c_SkarnelFOVOffset{0, 0, 26};
constexpr float c_SkarnelLerpSpeed = 10;
// A short, tight shudder: metres and degrees of the widest swing, swings per second, degrees of scatter.
constexpr float c_ShakePositionStrength = 0.15f;
constexpr float c_ShakeRotationStrength = 0.3f;
constexpr int c_ShakeVibrato = 11;
constexpr float c_ShakeRandomness = 35;
// A gentle continuous rumble under the shake.
constexpr float c_ShakeHapticIntensity = 0.2f;
constexpr float c_ShakeHapticSharpness = 0.25f;
}  // namespace

void VelocityParticleSystem::Visit(Archive& archive) {
    archive.Field("m_FX", m_FX);
    archive.Field("m_VelocityMin", m_VelocityMin);
}

void CameraLaneLayout::Visit(Archive& archive) {
    archive.Field("m_LaneCount", m_LaneCount);
    archive.Field("m_Offset", m_Offset);
}

void MainCamera::Visit(Archive& archive) {
    archive.Field("m_MinMaxFOV", m_MinMaxFOV);
    archive.Field("m_MaxVelocity", m_MaxVelocity);
    archive.Field("m_FOVOffset", m_FOVOffset);
    archive.Field("m_FOVCurve", m_FOVCurve);
    archive.Field("m_LerpSpeed", m_LerpSpeed);
    archive.Field("m_VelocityFXs", m_VelocityFXs);
    archive.Field("m_FinishCameraPoint", m_FinishCameraPoint);
    archive.Field("m_TransitionTime", m_TransitionTime);
    archive.Field("m_AlternativeCameraPoints", m_AlternativeCameraPoints);
    archive.Field("m_ShakePivot", m_ShakePivot);
    archive.Field("m_LaneLayouts", m_LaneLayouts);
    // The framing limits sit together in m_Framing but are stored flat, under keys that differ
    // from the member names.
    archive.Field("m_MaxPullBack", m_Framing.maxBack);
    archive.Field("m_MaxPullBackForMoreRivals", m_Framing.maxBackForMore);
    archive.Field("m_HumanFrameShare", m_Framing.humanShare);
    archive.Field("m_RivalFrameShare", m_Framing.rivalShare);
    archive.Field("m_FramedRivals", m_Framing.rivals);
    archive.Field("m_FramingSpeed", m_FramingSpeed);
}

void MainCamera::Awake() {
    m_BasePosition = transform()->position();
    m_BaseRotation = transform()->rotation();
    if (const Transform* finish = m_FinishCameraPoint) m_FinishCameraData.Fill(*finish);
    const std::vector<Camera*> cameras = GetComponentsInChildren<Camera>(true);
    // Without a camera the rig still follows; pose and field-of-view changes are skipped.
    m_Camera = cameras.empty() ? nullptr : cameras.front();
    m_CameraPointsData.clear();
    // A null point gets a default pose, which keeps the indices equal to those of the scene list.
    for (const Ref<Transform>& point : m_AlternativeCameraPoints)
        m_CameraPointsData.push_back(point ? CameraPointData().Fill(*point) : CameraPointData());
    m_PhaseSubscription = FSMManager::onGamePhaseChanged.Subscribe(
        [this](GamePhase, GamePhase newPhase) { OnGamePhaseChanged(newPhase); });
    m_FieldSubscription = PlayerManager::OnPlayersInstantiated.Subscribe(
        [this](const std::vector<Ref<PlayerController>>& field) { m_Field = field; });
    m_WorldSubscription = WorldGenerator::OnWorldGenerated.Subscribe([this](const std::vector<WorldChunk*>&) {
        if (const WorldGenerator* world = WorldGenerator::Instance()) ApplyLaneLayout(world->Lanes().size());
    });
}

void MainCamera::OnDestroySpecific() {
    SingletonMB::OnDestroySpecific();
    // The callbacks capture this object, so they must end before it goes.
    m_PhaseSubscription.Reset();
    m_FieldSubscription.Reset();
    m_WorldSubscription.Reset();
}

void MainCamera::Start() {
    if (!Constants::IsABTestSet(Constants::AbTest::c_SkarnelCamera)) return;
    // Relies on Awake having filled m_CameraPointsData; with an empty list the call changes
    // nothing.
    SetCameraPointIndex(c_SkarnelCameraPoint);
    m_FOVOffset = c_SkarnelFOVOffset;
    m_LerpSpeed = c_SkarnelLerpSpeed;
}

Camera* MainCamera::GetCamera() const { return m_Camera; }

void MainCamera::ApplyLaneLayout(size_t laneCount) {
    const CameraLaneLayout* nearest = nullptr;
    // On a tie the earlier layout wins: with layouts for 3 and 5 lanes in that order, 4 lanes take
    // the first. The count is cast to int because an unsigned difference would wrap instead of
    // going negative.
    for (const CameraLaneLayout& layout : m_LaneLayouts)
        if (!nearest || std::abs(layout.m_LaneCount - int(laneCount)) < std::abs(nearest->m_LaneCount - int(laneCount)))
            nearest = &layout;
    if (!nearest) return;
    m_Offset = nearest->m_Offset;
    m_Init = true;
    // The menu before the race shows the start as the race will: the rig stands where the chase will hold it.
    if (const PlayerController* target = m_Target; target && target->m_Body)
        transform()->SetPosition(target->m_Body->position() - m_Offset);
}

void MainCamera::SetTarget(PlayerController* target) {
    const Transform* body = target ? target->m_Body.get() : nullptr;
    // Without layouts, the rig's placement in the scene defines the offset, measured once from the
    // first target that has a body. With the body at (0, 0, 10) and the rig at (0, 5, 0) it is (0,
    // −5, 10), and later targets reuse it.
    if (!m_Init && body && m_LaneLayouts.empty()) {
        m_Offset = body->position() - transform()->position();
        m_Init = true;
    }
    m_Target = target;
}

void MainCamera::SetCameraPointIndex(int value) {
    if (m_CameraPointsData.empty()) return;
    // Wraps both ways: with four points, 9 selects 1 and −1 selects 3.
    m_CameraPointIndex = Mathf::PositiveModulo(value, int(m_CameraPointsData.size()));
    SetCamera(m_CameraPointsData[size_t(m_CameraPointIndex)]);
}

void MainCamera::SetCamera(const CameraPointData& data) {
    Transform* camera = m_Camera ? m_Camera->transform() : nullptr;
    if (!camera) return;
    // The old tween is stopped where it is, so the new one starts from the camera's current pose
    // and the two do not fight over it.
    m_MoveTween.Kill();
    m_MoveTween = DOLocalMove(camera, data.m_Position, m_TransitionTime).OnComplete([this] { m_MoveTween = {}; });
    m_RotateTween.Kill();
    m_RotateTween = DOLocalRotate(camera, data.m_Rotation, m_TransitionTime).OnComplete([this] { m_RotateTween = {}; });
}

void MainCamera::FixedUpdate() {
    PlayerController* target = m_Target;
    // A dead target or a forced stop freezes the whole step, including field of view, effects and
    // the finish check.
    if (ForceStopFollow || !target || target->IsDead) return;
    const Rigidbody* body = target->m_RB;
    const float forwardSpeed = body ? body->velocity().z : 0;
    // Backward motion counts as 0 and anything above m_MaxVelocity as 1; m_MaxVelocity must not be
    // 0.
    const float normalisedSpeed = Mathf::Clamp01(forwardSpeed / m_MaxVelocity);
    UpdateFieldOfView(normalisedSpeed);
    // Comes before Follow, which reads the framing pose updated here.
    UpdateFraming();
    Follow(normalisedSpeed);
    UpdateVelocityFX(forwardSpeed);
    // The flag makes the finish pose start once; without it the tween would restart at every step.
    if (target->HasCrossedFinishLine && !m_PassedLine) {
        m_PassedLine = true;
        SetCamera(m_FinishCameraData);
    }
}

void MainCamera::UpdateFieldOfView(float normalisedSpeed) {
    Camera* camera = m_Camera;
    if (!camera) return;
    const float fieldOfView = m_MinMaxFOV.x + (m_MinMaxFOV.y - m_MinMaxFOV.x) * m_FOVCurve.Evaluate(normalisedSpeed);
    m_FOVTween.Kill();
    m_FOVTween = DOFieldOfView(camera, fieldOfView, c_FOVTweenDuration).SetEase(Ease::Linear).OnComplete([this] {
        m_FOVTween = {};
    });
}

void MainCamera::Follow(float normalisedSpeed) {
    const Transform* body = m_Target ? m_Target->m_Body.get() : nullptr;
    if (!body) return;
    // Only point 0 lets speed push the goal by m_FOVOffset; at other points that offset has no
    // effect.
    const float reach = m_CameraPointIndex == 0 ? normalisedSpeed : 0;
    const Transform* view = m_Camera ? m_Camera->transform() : transform();
    // Measured along the camera's own axes, so pulling back follows the line of sight even when
    // the camera is tilted.
    const Vector3 framing = view->right() * m_FramingPose.lean - view->forward() * m_FramingPose.back;
    const Vector3 goal = body->position() - m_Offset + m_FOVOffset * reach + framing;
    // Closes a share of the gap per step: at 0.02 s and a speed of 10, a fifth of what remains.
    transform()->SetPosition(Vec3::Lerp(transform()->position(), goal, Time::fixedDeltaTime() * m_LerpSpeed));
}

void MainCamera::UpdateFraming() {
    const Camera* camera = m_Camera;
    const PlayerController* target = m_Target;
    if (!camera || !target || !target->m_Body || m_Framing.maxBack <= 0) return;
    m_RivalPositions.clear();
    for (const Ref<PlayerController>& entry : m_Field) {
        const PlayerController* racer = entry;
        if (!racer || racer == target || racer->IsDead || !racer->gameObject()->activeInHierarchy()) continue;
        if (const Transform* body = racer->m_Body) m_RivalPositions.push_back(body->position());
    }
    const FramingPose goal =
        FrameRivals(*camera, m_FramingPose, target->m_Body->position(), m_RivalPositions, m_Framing);
    // The clamp keeps a high m_FramingSpeed from overshooting the goal.
    const float ease = Mathf::Clamp01(Time::fixedDeltaTime() * m_FramingSpeed);
    m_FramingPose.back = Mathf::Lerp(m_FramingPose.back, goal.back, ease);
    m_FramingPose.lean = Mathf::Lerp(m_FramingPose.lean, goal.lean, ease);
}

void MainCamera::UpdateVelocityFX(float forwardSpeed) {
    int next = -1;
    // The last entry below the speed wins, so thresholds must be listed in ascending order: with
    // 10, 20 and 30, a speed of 25 picks index 1. An index of −1 means no effect.
    for (size_t i = 0; i < m_VelocityFXs.size(); ++i)
        if (m_VelocityFXs[i].m_VelocityMin < forwardSpeed) next = int(i);
    if (next == m_CurrentVelocityFX) return;
    // Stopping comes before playing, so a system shared by both entries ends up playing.
    if (m_CurrentVelocityFX >= 0 && size_t(m_CurrentVelocityFX) < m_VelocityFXs.size())
        if (ParticleSystem* current = m_VelocityFXs[size_t(m_CurrentVelocityFX)].m_FX)
            current->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    if (next >= 0)
        if (ParticleSystem* fx = m_VelocityFXs[size_t(next)].m_FX) fx->Play(true);
    m_CurrentVelocityFX = next;
}

void MainCamera::OnGamePhaseChanged(GamePhase newPhase) {
    if (newPhase != GamePhase::RESET) return;
    // Tweens still running would drag the camera away from the pose restored below.
    m_MoveTween.Kill();
    m_RotateTween.Kill();
    transform()->SetPositionAndRotation(m_BasePosition, m_BaseRotation);
    Camera* camera = m_Camera;
    if (camera) {
        camera->transform()->SetLocalPosition({0, 0, 0});
        camera->transform()->SetLocalRotation(Quaternion(1, 0, 0, 0));
    }
    if (m_CameraPointIndex != 0) SetCamera(m_CameraPointsData[size_t(m_CameraPointIndex)]);
    m_FOVTween.Kill();
    if (camera) camera->SetFieldOfView(m_MinMaxFOV.x);
    m_PassedLine = false;
    m_FramingPose = {};
}

void MainCamera::ShakeScreen(float duration, bool vibrate) {
    // Completing the old shakes returns the pivot to rest, so repeated shakes do not add up to a
    // lasting shift.
    for (Tween& shake : m_ShakeTweens) shake.Kill(true);
    m_ShakeTweens[0] = DOShakePosition(m_ShakePivot, duration, c_ShakePositionStrength, c_ShakeVibrato,
                                       c_ShakeRandomness, false, false);
    m_ShakeTweens[1] =
        DOShakeRotation(m_ShakePivot, duration, c_ShakeRotationStrength, c_ShakeVibrato, c_ShakeRandomness, false);
    if (vibrate) {
        Haptics::Stop();
        Haptics::PlayContinuous(c_ShakeHapticIntensity, c_ShakeHapticSharpness, duration, HapticType::LightImpact);
    }
}

REGISTER_COMPONENT(MainCamera)
