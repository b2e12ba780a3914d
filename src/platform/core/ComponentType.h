#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/Component.h"

/// A type that look-ups ask for (a component class, a base class or an interface), numbered densely so
/// that each component type can remember, once, whether it is one.
struct TypeQuery {
    int index;
    /// The one real type test, made once per pair of component type and query.
    bool (*matches)(const Component&);

    template <class T> static const TypeQuery& Of();
    /// The index of a new query.
    static int Next();
};

/// What the engine knows of a component type: how to make one and which per-frame hooks it has.
struct ComponentType {
    std::string name;
    std::type_index id;
    std::unique_ptr<Component> (*create)();
    std::uint8_t hooks;
    /// Per query index: −1 not known yet, else whether this type is one. Filled from live components.
    mutable std::vector<std::int8_t> isA;

    /// Whether `component` (of this type) is a `query`.
    bool Is(const TypeQuery& query, const Component& component) const {
        if (size_t(query.index) >= isA.size()) isA.resize(size_t(query.index) + 1, -1);
        std::int8_t& known = isA[size_t(query.index)];
        if (known < 0) known = query.matches(component) ? 1 : 0;
        return known == 1;
    }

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
    if constexpr (!std::is_same_v<decltype(&T::OnBecameVisible), void (Component::*)()> ||
                  !std::is_same_v<decltype(&T::OnBecameInvisible), void (Component::*)()>)
        hooks |= c_HookVisibility;
    return hooks;
}
std::string DemangledName(const std::type_info& info);
}  // namespace detail

template <class T> const TypeQuery& TypeQuery::Of() {
    static const TypeQuery query{
        Next(), [](const Component& component) { return dynamic_cast<const T*>(&component) != nullptr; }};
    return query;
}

/// Whether the component is a T, by its type's remembered answer.
template <class T> bool IsA(const Component& component) { return component.type().Is(TypeQuery::Of<T>(), component); }

/// The component as a T; only after IsA<T>. Interfaces outside the component tree need the real cast.
template <class T> T* As(Component* component) {
    if constexpr (std::is_base_of_v<Component, T>)
        return static_cast<T*>(component);
    else
        return dynamic_cast<T*>(component);
}

template <class T> const ComponentType& ComponentType::Of() {
    static_assert(std::is_base_of_v<Component, T>);
    static const ComponentType type{detail::DemangledName(typeid(T)),
                                    std::type_index(typeid(T)),
                                    [] { return std::unique_ptr<Component>(std::make_unique<T>()); },
                                    detail::HooksOf<T>(),
                                    {}};
    return type;
}

/// Makes a component type loadable from prefabs by its class name.
#define REGISTER_COMPONENT(T)                                                             \
    namespace {                                                                           \
    const bool s_Registered##T = (ComponentType::Register(ComponentType::Of<T>()), true); \
    }
