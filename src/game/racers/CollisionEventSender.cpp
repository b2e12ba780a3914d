/*
 * Turns a collision callback into calls: first the template's bindings in list order, found by
 * method name, then the listeners added in code. Awake checks the same bindings once but only
 * logs, leaving the list as it is.
 */
#include "game/racers/CollisionEventSender.h"

#include <fmt/format.h>

#include "platform/core/Archive.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collision.h"

REGISTER_COMPONENT(CollisionEnterEventSender)
REGISTER_COMPONENT(CollisionExitEventSender)

void CollisionEventBinding::Visit(Archive& archive) {
    archive.Field("m_Target", m_Target);
    archive.Field("m_Method", m_Method);
}

void CollisionEvent::Invoke(const Collision& collision) const {
    // The target is tested again here because Awake does not remove a binding without one.
    for (const CollisionEventBinding& binding : m_Calls)
        if (GameObject* target = binding.m_Target) CollisionEventHandlers::Invoke(binding.m_Method, *target, collision);
    listeners.Invoke(collision);
}

void CollisionEvent::Visit(Archive& archive) { archive.Field("m_Calls", m_Calls); }

void ACollisionEventSender::Visit(Archive& archive) { archive.Field("m_CollisionEvent", m_CollisionEvent); }

void ACollisionEventSender::Awake() {
    for (size_t i = 0; i < m_CollisionEvent.m_Calls.size(); ++i) {
        const CollisionEventBinding& binding = m_CollisionEvent.m_Calls[i];
        // The target is checked first, so a binding lacking both target and known method logs one
        // line.
        if (!binding.m_Target)
            Debug::LogError(fmt::format("{}: m_CollisionEvent/m_Calls/{}: no target object", name(), i), this);
        else if (!CollisionEventHandlers::IsRegistered(binding.m_Method))
            Debug::LogError(
                fmt::format("{}: m_CollisionEvent/m_Calls/{}: unknown method '{}'", name(), i, binding.m_Method), this);
    }
}
