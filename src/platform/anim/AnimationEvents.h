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

/// Lets animation events call `Type::Method()` (no arguments) by the method's name.
#define REGISTER_ANIMATION_EVENT(Type, Method)                                                        \
    namespace {                                                                                       \
    const bool s_AnimationEvent##Type##Method = (AnimationEvents::Register(                           \
                                                     #Method,                                         \
                                                     [](Component* c) -> Component* {                 \
                                                         return dynamic_cast<Type*>(c);               \
                                                     },                                               \
                                                     [](Component& c) { static_cast<Type&>(c).Method(); }), \
                                                 true);                                               \
    }
