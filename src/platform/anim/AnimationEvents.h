#pragma once
#include <string>
#include <string_view>

class Component;
class GameObject;

/// Methods that animation clips may call by name on the components of the animated object.
namespace AnimationEvents {
/// Calls `handler` for components that `accept` (a cast to the registering type, or null).
void Register(std::string functionName, Component* (*accept)(Component*), void (*handler)(Component&));
/// Calls every method of that name on the object's components, in component order; false when
/// none has one.
bool Send(GameObject& object, std::string_view functionName);
}  // namespace AnimationEvents

namespace detail {
template <class T> Component* AcceptAnimationReceiver(Component* component) { return dynamic_cast<T*>(component); }
template <class T, void (T::*Method)()> void CallAnimationEvent(Component& receiver) {
    (static_cast<T&>(receiver).*Method)();
}
}  // namespace detail

/// Lets animation events call the public `Type::Method()` (no arguments) by the method's name.
#define REGISTER_ANIMATION_EVENT(Type, Method)                                        \
    namespace {                                                                       \
    const bool s_AnimationEvent##Type##Method =                                       \
        (AnimationEvents::Register(#Method, &detail::AcceptAnimationReceiver<Type>,   \
                                   &detail::CallAnimationEvent<Type, &Type::Method>), \
         true);                                                                       \
    }
