/*
 * A contact with an object on the player layer starts a coroutine that waits two physics steps,
 * switches the collider off, checks the racer once a frame while it is dead, then switches the
 * collider back on.
 */
#include "game/obstacles/Lava.h"

#include "game/racers/PlayerController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"

namespace {
/// Physics steps the surface stays solid after the contact, so the racer registers its own death first.
constexpr int c_StepsBeforeOpening = 2;
}  // namespace

void Lava::OnCollisionEnter(const Collision& collision) {
    GameObject* other = collision.gameObject();
    if (!other || other->layer() != LayerMask::NameToLayer("Gameplay/Player")) return;
    StartCoroutine(OpenWhileDead(other->GetComponentInParent<PlayerController>()));
}

Coroutine Lava::OpenWhileDead(Ref<PlayerController> player) {
    for (int i = 0; i < c_StepsBeforeOpening; ++i) co_await NextFixedStep();
    if (Collider* collider = m_Collider) collider->SetEnabled(false);
    while (player && player->IsDead) co_await NextFrame();
    // A null player ends the wait at once, so the surface becomes solid again even without a
    // racer.
    if (Collider* collider = m_Collider) collider->SetEnabled(true);
}

REGISTER_COMPONENT(Lava)
