/*
 * Crumble starts a coroutine that frees one part at a time, so the bridge gives way in list order.
 */
#include "game/obstacles/CrumblingBridge.h"

#include "platform/anim/AnimationEvents.h"
#include "platform/core/GameObject.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/Rigidbody.h"

void CrumblingBridge::Crumble() { StartCoroutine(CrumbleRoutine()); }

Coroutine CrumblingBridge::CrumbleRoutine() {
    // Copied: the parts' list is authored data, and a run must not see it change under it.
    std::vector<Ref<Rigidbody>> parts = m_BridgeParts;
    for (const Ref<Rigidbody>& part : parts) {
        if (part) {
            // Removed at once, not at the end of the frame, so no joint holds the part when it
            // wakes.
            for (FixedJoint* joint : part->gameObject()->GetComponents<FixedJoint>()) Object::DestroyImmediate(joint);
            part->SetUseGravity(true);
            part->WakeUp();
        }
        // Empty entries wait too: with 0.3 s the third entry comes after 0.6 s.
        co_await WaitForSeconds{m_Delay};
    }
}

void CrumblingBridge::Visit(Archive& archive) {
    archive.Field("m_Delay", m_Delay);
    archive.Field("m_BridgeParts", m_BridgeParts);
}

REGISTER_COMPONENT(CrumblingBridge)
REGISTER_ANIMATION_EVENT(CrumblingBridge, Crumble)
