/*
 * Takes a pane through a cycle of intact, shattered and reset. ResetPane arms it as a trigger; the
 * first player collider to enter breaks it, throws the shards and switches on the per-frame
 * clean-up in Update, which hides shards that are behind the camera or far below. Phase changes
 * close the cycle: the end of a race makes the collider solid, and the main menu resets
 * everything. m_HasShattered blocks a second break, and m_CheckPieceDistance keeps Update idle
 * until there are shards to watch.
 */
#include "game/obstacles/Glass.h"

#include <fmt/format.h>

#include "game/flow/FSMManager.h"
#include "game/racers/PlayerController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Label.h"

namespace {
/// Where the shatter blows from, relative to the racer's body: above and behind, so shards fly ahead and up.
constexpr Vector3 c_ShatterOffset{0, 5, -2};
/// Shards this far below the pane have fallen off the course for good.
constexpr float c_FallenShardDepth = 150;
}  // namespace

void Glass::Awake() {
    m_Collider = GetComponent<Collider>();
    m_InitialPiecesPos.clear();
    // A null piece still gets an entry, because ResetPane looks positions up by the piece's index.
    for (const Ref<Transform>& piece : m_Pieces)
        m_InitialPiecesPos.push_back(piece ? piece->localPosition() : Vector3(0));
    // One rotation serves every shard on reset, so all shards are expected to share the first
    // one's local rotation.
    if (!m_Pieces.empty() && m_Pieces[0]) m_InitialPieceRot = m_Pieces[0]->localRotation();
    // Must come after the poses are recorded, since it writes them back to the shards.
    ResetPane();
    if (Label* label = m_HUD) label->SetText(fmt::format("x{0}", m_Multiplier));
    if (Camera* camera = Camera::main()) m_PlayerCameraTransform = camera->transform();
    m_PhaseChanged =
        FSMManager::onGamePhaseChanged.Subscribe([this](GamePhase, GamePhase next) { OnGamePhaseChanged(next); });
}

void Glass::ResetPane() {
    for (size_t i = 0; i < m_Pieces.size(); ++i) {
        Transform* piece = m_Pieces[i];
        if (!piece) continue;
        piece->gameObject()->SetActive(false);
        // Clears the motion left from the last break, so the next impulse acts on a shard at rest.
        if (Rigidbody* rb = piece->gameObject()->GetComponent<Rigidbody>()) {
            rb->SetVelocity(Vector3(0));
            rb->SetAngularVelocity(Vector3(0));
        }
        piece->SetLocalPosition(m_InitialPiecesPos[i]);
        piece->SetLocalRotation(m_InitialPieceRot);
    }
    m_HasShattered = false;
    if (Collider* collider = m_Collider) {
        collider->SetIsTrigger(true);
        collider->SetEnabled(true);
    }
    if (MeshRenderer* mesh = m_UnbrokenGlassMesh) mesh->SetEnabled(true);
    if (Label* label = m_HUD) label->gameObject()->SetActive(true);
    m_CheckPieceDistance = false;
}

void Glass::OnGamePhaseChanged(GamePhase newPhase) {
    if (newPhase == GamePhase::MAIN_MENU) {
        ResetPane();
    } else if (newPhase == GamePhase::SUCCESS || newPhase == GamePhase::FAILURE) {
        // Racers still running after the decision meet a wall, broken pane or not.
        if (Collider* collider = m_Collider) {
            // Enabling matters as much as the trigger switch: breaking the pane had disabled the
            // collider.
            collider->SetIsTrigger(false);
            collider->SetEnabled(true);
        }
    }
}

void Glass::OnTriggerEnter(Collider* other) {
    GameObject* object = other->gameObject();
    if (m_HasShattered || object->layer() != LayerMask::NameToLayer("Gameplay/Player")) return;
    m_HasShattered = true;
    if (Collider* collider = m_Collider) collider->SetEnabled(false);
    if (MeshRenderer* mesh = m_UnbrokenGlassMesh) mesh->SetEnabled(false);
    // The multiplier is only raised here: a racer at 3 keeps 3 through a pane of 2 and gets 5 from
    // a pane of 5.
    if (PlayerController* player = object->GetComponentInParent<PlayerController>())
        if (player->Multiplier < m_Multiplier) player->Multiplier = m_Multiplier;
    const Rigidbody* body = other->attachedRigidbody();
    // A body at (0, 1, 50) puts the centre at (0, 6, 48).
    Vector3 centre = (body ? body->transform()->position() : object->transform()->position()) + c_ShatterOffset;
    for (const Ref<Transform>& piece : m_Pieces) {
        if (!piece) continue;
        piece->gameObject()->SetActive(true);
        if (Rigidbody* rb = piece->gameObject()->GetComponent<Rigidbody>())
            rb->AddExplosionForce(m_ExplosionForce, centre, m_ExplosionRadius, m_UpwardsModifier, ForceMode::Impulse);
    }
    if (Label* label = m_HUD) label->gameObject()->SetActive(false);
    m_CheckPieceDistance = true;
}

void Glass::Update() {
    if (!m_CheckPieceDistance) return;
    const Transform* camera = m_PlayerCameraTransform;
    // World z: the camera sits at the origin of the rig that follows the race, so its own local z never
    // passes a pane.
    float cameraZ = camera ? camera->position().z : -Mathf::c_Infinity;
    // A pane at height 10 gives a limit of −140. Without a camera the z test cannot succeed, so
    // this limit alone hides shards.
    float floorY = transform()->position().y - c_FallenShardDepth;
    for (const Ref<Transform>& piece : m_Pieces) {
        if (!piece || !piece->gameObject()->activeSelf()) continue;
        Vector3 position = piece->position();
        if (position.z < cameraZ || position.y < floorY) piece->gameObject()->SetActive(false);
    }
}

void Glass::Visit(Archive& archive) {
    archive.Field("m_Pieces", m_Pieces);
    archive.Field("m_UnbrokenGlassMesh", m_UnbrokenGlassMesh);
    archive.Field("m_Multiplier", m_Multiplier);
    archive.Field("m_HUD", m_HUD);
    archive.Field("m_ExplosionForce", m_ExplosionForce);
    archive.Field("m_ExplosionRadius", m_ExplosionRadius);
    archive.Field("m_UpwardsModifier", m_UpwardsModifier);
}

REGISTER_COMPONENT(Glass)
