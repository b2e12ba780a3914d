#pragma once
#include <string>
#include <vector>

#include "platform/core/CollisionEventHandlers.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

/// One call bound in a template: a method, by name, of a component on the target object.
struct CollisionEventBinding {
    Ref<GameObject> m_Target;
    std::string m_Method;
    void Visit(Archive& archive);
};

/// An event carrying a collision: the calls bound in the template, then the listeners added in code.
struct CollisionEvent {
    std::vector<CollisionEventBinding> m_Calls;
    Event<const Collision&> listeners;

    /// Bound calls whose target or method is missing are skipped.
    void Invoke(const Collision& collision) const;
    void Visit(Archive& archive);
};

/// Base of the components that pass their object's collisions on through m_CollisionEvent.
class ACollisionEventSender : public Component {
public:
    CollisionEvent m_CollisionEvent;

    /// Reports bound calls that can never run, one error line each.
    void Awake() override;
    void Visit(Archive& archive) override;
};

/// Raises m_CollisionEvent when the object's collider starts touching something.
class CollisionEnterEventSender : public ACollisionEventSender {
public:
    void OnCollisionEnter(const Collision& collision) override { m_CollisionEvent.Invoke(collision); }
};

/// Raises m_CollisionEvent when the object's collider stops touching something.
class CollisionExitEventSender : public ACollisionEventSender {
public:
    void OnCollisionExit(const Collision& collision) override { m_CollisionEvent.Invoke(collision); }
};
