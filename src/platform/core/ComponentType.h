#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/Component.h"

/// What the engine knows of a component type: how to make one and which per-frame hooks it has.
struct ComponentType {
    std::string name;
    std::type_index id;
    std::unique_ptr<Component> (*create)();
    std::uint8_t hooks;

    template <class T> static const ComponentType& Of();

    /// Types registered by name, for loading prefabs. Null when unknown.
    static const ComponentType* Find(const std::string& name);
    static void Register(const ComponentType& type);
    static std::vector<const ComponentType*> All();
};

namespace detail {
template <class T> constexpr std::uint8_t HooksOf() {
    std::uint8_t hooks = 0;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) hooks |= c_HookFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) hooks |= c_HookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) hooks |= c_HookLateUpdate;
    return hooks;
}
std::string DemangledName(const std::type_info& info);
}  // namespace detail

template <class T> const ComponentType& ComponentType::Of() {
    static_assert(std::is_base_of_v<Component, T>);
    static const ComponentType type{detail::DemangledName(typeid(T)), std::type_index(typeid(T)),
                                    [] { return std::unique_ptr<Component>(std::make_unique<T>()); },
                                    detail::HooksOf<T>()};
    return type;
}

/// Makes a component type loadable from prefabs by its class name.
#define REGISTER_COMPONENT(T)                                                               \
    namespace {                                                                             \
    const bool s_Registered##T = (ComponentType::Register(ComponentType::Of<T>()), true);  \
    }
