#pragma once
#include <vector>

#include "game/flow/GamePhase.h"
#include "platform/core/Archive.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/math/Types.h"

class Collider;
class Label;
class MeshRenderer;

/// A breakable pane: the first racer through it shatters it into physical shards and has its reward
/// multiplier raised; once the race is decided the pane, broken or not, turns into a wall.
class Glass : public Component {
public:
    /// The shards, each with a rigid body; hidden until the pane breaks.
    std::vector<Ref<Transform>> m_Pieces;
    /// The intact pane.
    Ref<MeshRenderer> m_UnbrokenGlassMesh;
    /// Reward multiplier the pane grants.
    int m_Multiplier = 1;
    /// World label that shows "x{0}" with the multiplier; may be empty.
    Ref<Label> m_HUD;
    /// Shatter impulse, N·s at the centre.
    float m_ExplosionForce = 10;
    float m_ExplosionRadius = 10;
    /// Upward lift of the shatter, m.
    float m_UpwardsModifier = 10;

    bool HasShattered() const { return m_HasShattered; }

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(Collider* other) override;
    void Visit(Archive& archive) override;

private:
    /// Shards back in place and hidden, the pane intact and passable.
    void ResetPane();
    void OnGamePhaseChanged(GamePhase newPhase);

    Ref<Collider> m_Collider;
    std::vector<Vector3> m_InitialPiecesPos;
    Quaternion m_InitialPieceRot{1, 0, 0, 0};
    bool m_HasShattered = false;
    bool m_CheckPieceDistance = false;
    Ref<Transform> m_PlayerCameraTransform;
    Subscription m_PhaseChanged;
};
