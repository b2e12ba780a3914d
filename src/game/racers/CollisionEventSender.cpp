#include "game/racers/CollisionEventSender.h"

#include <fmt/format.h>

#include <utility>

#include "platform/core/Archive.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collision.h"

REGISTER_COMPONENT(CollisionEnterEventSender)
REGISTER_COMPONENT(CollisionExitEventSender)

namespace {
struct Handler {
    std::string method;
    CollisionEventHandlers::Call call;
};

std::vector<Handler>& Handlers() {
    static std::vector<Handler> handlers;
    return handlers;
}

bool IsRegistered(const std::string& method) {
    for (const Handler& handler : Handlers())
        if (handler.method == method) return true;
    return false;
}
}  // namespace

void CollisionEventHandlers::Register(std::string method, Call call) {
    Handlers().push_back({std::move(method), std::move(call)});
}

bool CollisionEventHandlers::Invoke(const std::string& method, GameObject& target, const Collision& collision) {
    for (const Handler& handler : Handlers())
        if (handler.method == method && handler.call(target, collision)) return true;
    return false;
}

void CollisionEventBinding::Visit(Archive& archive) {
    archive.Field("m_Target", m_Target);
    archive.Field("m_Method", m_Method);
}

void CollisionEvent::Invoke(const Collision& collision) const {
    for (const CollisionEventBinding& binding : m_Calls)
        if (GameObject* target = binding.m_Target) CollisionEventHandlers::Invoke(binding.m_Method, *target, collision);
    listeners.Invoke(collision);
}

void CollisionEvent::Visit(Archive& archive) { archive.Field("m_Calls", m_Calls); }

void ACollisionEventSender::Visit(Archive& archive) { archive.Field("m_CollisionEvent", m_CollisionEvent); }

void ACollisionEventSender::Awake() {
    for (size_t i = 0; i < m_CollisionEvent.m_Calls.size(); ++i) {
        const CollisionEventBinding& binding = m_CollisionEvent.m_Calls[i];
        if (!binding.m_Target)
            Debug::LogError(fmt::format("{}: m_CollisionEvent/m_Calls/{}: no target object", name(), i), this);
        else if (!IsRegistered(binding.m_Method))
            Debug::LogError(
                fmt::format("{}: m_CollisionEvent/m_Calls/{}: unknown method '{}'", name(), i, binding.m_Method), this);
    }
}
