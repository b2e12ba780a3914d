#pragma once
#include <array>
#include <vector>

#include "framework/structure/SingletonMB.h"
#include "game/flow/GamePhase.h"
#include "game/presentation/CameraPointData.h"
#include "game/presentation/RaceFraming.h"
#include "game/racers/PlayerController.h"
#include "platform/core/AnimationCurve.h"
#include "platform/core/Event.h"
#include "platform/tween/Tween.h"

class Camera;
class ParticleSystem;

/// A speed effect of the race camera and the forward speed above which it plays.
struct VelocityParticleSystem {
    Ref<ParticleSystem> m_FX;
    float m_VelocityMin = 0;
    void Visit(Archive& archive);
};

/// The chase offset the rig keeps for one lane layout of the course.
struct CameraLaneLayout {
    /// Lanes the course is built with.
    int m_LaneCount = 1;
    /// The human racer's body position minus the rig's position.
    Vector3 m_Offset{0, 0, 0};
    void Visit(Archive& archive);
};

/// The race camera rig. Each fixed step it chases the human racer with a lag, keeping the offset the
/// first racer it followed had; the field of view widens and speed effects play as the racer speeds up.
/// Past the finish line the inner camera swings to the finish view; alternative camera points can be
/// selected; the shake pivot shakes for impacts. RESET puts everything back to the authored pose.
/// With lane layouts authored, the offset is the one of the course's layout instead of the first one measured, and
/// the rig leans and backs off along its view, up to a maximum, until the rivals easiest to show are in the picture.
class MainCamera : public SingletonMB<MainCamera> {
public:
    /// Vertical field of view in degrees at rest (x) and at full speed (y).
    Vector2 m_MinMaxFOV{60, 70};
    /// Forward speed that counts as full speed, m/s.
    float m_MaxVelocity = 20;
    /// Extra displacement of the follow goal at full speed, only while camera point 0 is selected.
    Vector3 m_FOVOffset{0, 0, 0};
    /// Normalised speed 0…1 to the blend 0…1 between the two fields of view.
    AnimationCurve m_FOVCurve;
    /// Follow stiffness, per second.
    float m_LerpSpeed = 4;
    /// Scanned in order: the last one whose threshold is below the speed plays.
    std::vector<VelocityParticleSystem> m_VelocityFXs = std::vector<VelocityParticleSystem>(3);
    /// Marker of the finish view.
    Ref<Transform> m_FinishCameraPoint;
    /// Seconds of every camera-point transition.
    float m_TransitionTime = 1;
    /// Markers of the selectable camera points.
    std::vector<Ref<Transform>> m_AlternativeCameraPoints;
    /// The object that shakes.
    Ref<Transform> m_ShakePivot;
    /// Chase offsets by the course's number of lanes; the one with the nearest lane count applies. Empty: the
    /// offset of the first racer followed, as measured.
    std::vector<CameraLaneLayout> m_LaneLayouts;
    /// How the rig leans and backs off from its chase pose to show rivals beside the human racer (authored as
    /// m_MaxPullBack, m_MaxPullBackForMoreRivals, m_HumanFrameShare, m_RivalFrameShare, m_FramedRivals); a maximum
    /// back-off of 0 turns it off.
    FramingRule m_Framing{0.7f, 0.85f, 2, 0, 0};
    /// How fast the lean and back-off ease towards what the field needs, per second.
    float m_FramingSpeed = 1.5f;

    /// The followed racer; the first one ever set fixes the follow offset.
    PlayerController* Target() const { return m_Target; }
    void SetTarget(PlayerController* target);
    int CameraPointIndex() const { return m_CameraPointIndex; }
    /// Selects the camera point value modulo their number (negative values wrap too) and tweens to it;
    /// ignored when there are no camera points.
    void SetCameraPointIndex(int value);
    /// While set the rig neither follows nor changes its field of view or speed effects.
    bool ForceStopFollow = false;

    /// Takes the chase offset of the authored layout nearest to that many lanes and puts the rig there; nothing
    /// without layouts. Each generation of the course calls it with its lanes.
    void ApplyLaneLayout(size_t laneCount);
    /// Tweens the inner camera to the pose over m_TransitionTime, replacing a running transition.
    void SetCamera(const CameraPointData& data);
    /// The inner camera; null before Awake.
    Camera* GetCamera() const;
    /// Shakes the pivot for duration seconds, replacing (and first completing) a running shake; with
    /// vibrate, a continuous haptic of the same length plays as well.
    void ShakeScreen(float duration, bool vibrate);

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroySpecific() override;
    void Visit(Archive& archive) override;

private:
    void UpdateFieldOfView(float normalisedSpeed);
    void Follow(float normalisedSpeed);
    void UpdateVelocityFX(float forwardSpeed);
    /// Eases the framing pose towards the one that shows the living rivals easiest to show.
    void UpdateFraming();
    void OnGamePhaseChanged(GamePhase newPhase);

    int m_CameraPointIndex = 0;
    Ref<Camera> m_Camera;
    Tween m_FOVTween, m_MoveTween, m_RotateTween;
    std::array<Tween, 2> m_ShakeTweens;
    int m_CurrentVelocityFX = 0;
    Vector3 m_BasePosition{0, 0, 0};
    Quaternion m_BaseRotation{1, 0, 0, 0};
    CameraPointData m_FinishCameraData;
    std::vector<CameraPointData> m_CameraPointsData;
    Ref<PlayerController> m_Target;
    bool m_Init = false;
    Vector3 m_Offset{0, 0, 0};
    bool m_PassedLine = false;
    /// Where the rig stands relative to the chase goal.
    FramingPose m_FramingPose;
    /// The racers of the race, as spawned; the human racer among them is skipped.
    std::vector<Ref<PlayerController>> m_Field;
    /// Scratch of UpdateFraming, kept to spare an allocation per step.
    std::vector<Vector3> m_RivalPositions;
    Subscription m_PhaseSubscription, m_FieldSubscription, m_WorldSubscription;
};
