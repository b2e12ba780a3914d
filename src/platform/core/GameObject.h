#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/ComponentType.h"
#include "platform/core/Object.h"

class Scene;
class Transform;

/// A node of the scene: a name, a layer, an active flag, a transform and components.
/// Owns its components and its children. Objects that belong to no scene (prefab templates)
/// never run hooks.
class GameObject final : public Object {
public:
    /// A new active root object in the active scene.
    static GameObject* Create(std::string name = "GameObject");
    /// A root object outside every scene, for prefab templates; the caller owns it.
    static std::unique_ptr<GameObject> CreateDetached(std::string name = "GameObject");

    ~GameObject() override;

    Transform* transform() const { return m_Transform; }
    int layer() const { return m_Layer; }
    void SetLayer(int layer);
    const std::string& tag() const { return m_Tag; }
    void SetTag(std::string tag) { m_Tag = std::move(tag); }

    bool activeSelf() const { return m_ActiveSelf; }
    /// Active itself and all its ancestors, and in a scene.
    bool activeInHierarchy() const { return m_ActiveInHierarchy; }
    /// Activation runs Awake / OnEnable, deactivation OnDisable and stops coroutines, down the tree.
    void SetActive(bool active);
    Scene* scene() const { return m_Scene; }

    /// Adds a component; on an active object Awake and OnEnable run during the call.
    template <class T> T* AddComponent() { return static_cast<T*>(AddComponent(ComponentType::Of<T>())); }
    Component* AddComponent(const ComponentType& type);

    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    const std::vector<std::unique_ptr<Component>>& components() const { return m_Components; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return m_Children; }
    GameObject* parent() const { return m_Parent; }
    /// Whether one of its components receives OnBecameVisible / OnBecameInvisible.
    bool listensForVisibility() const { return m_VisibilityListeners > 0; }
    /// Engine systems that keep their own copy of this object's world pose and layer (physics) watch it; while
    /// any does, its components hear OnPlacementChanged after each change of either.
    void AddPlacementWatcher() { ++m_PlacementWatchers; }
    void RemovePlacementWatcher() { --m_PlacementWatchers; }

private:
    friend class Engine;
    friend class Transform;
    friend class Scene;
    explicit GameObject(std::string name);
    void UpdateActiveInHierarchy(bool parentActive);
    template <class F> void ForEachInChildren(bool includeInactive, F&& visit) const;
    void PlacementChanged();

    Transform* m_Transform = nullptr;
    std::vector<std::unique_ptr<Component>> m_Components;
    std::vector<std::unique_ptr<GameObject>> m_Children;
    GameObject* m_Parent = nullptr;
    Scene* m_Scene = nullptr;
    std::string m_Tag = "Untagged";
    int m_Layer = 0;
    int m_VisibilityListeners = 0;
    int m_PlacementWatchers = 0;
    bool m_ActiveSelf = true;
    bool m_ActiveInHierarchy = false;
    bool m_PendingDestroy = false;
};

template <class T> T* GameObject::GetComponent() const {
    for (const auto& component : m_Components)
        if (IsA<T>(*component)) return As<T>(component.get());
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> found;
    for (const auto& component : m_Components)
        if (IsA<T>(*component)) found.push_back(As<T>(component.get()));
    return found;
}

template <class T> T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const GameObject* object = this; object; object = object->m_Parent)
        if (includeInactive || object->m_ActiveInHierarchy || (!object->m_Scene && object->m_ActiveSelf))
            if (T* found = object->GetComponent<T>()) return found;
    return nullptr;
}

template <class F> void GameObject::ForEachInChildren(bool includeInactive, F&& visit) const {
    // Templates outside a scene are never active in the hierarchy; their own flags decide.
    if (!includeInactive && (m_Scene ? !m_ActiveInHierarchy : !m_ActiveSelf)) return;
    auto walk = [&](const GameObject& object, auto& self) -> void {
        visit(object);
        for (const auto& child : object.m_Children)
            if (includeInactive || child->m_ActiveSelf) self(*child, self);
    };
    walk(*this, walk);
}

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* result = nullptr;
    ForEachInChildren(includeInactive, [&](const GameObject& object) {
        if (!result) result = object.GetComponent<T>();
    });
    return result;
}

template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    ForEachInChildren(includeInactive, [&](const GameObject& object) {
        for (const auto& component : object.m_Components)
            if (IsA<T>(*component)) found.push_back(As<T>(component.get()));
    });
    return found;
}

template <class T> T* Component::GetComponent() const { return m_GameObject->GetComponent<T>(); }
template <class T> T* Component::GetComponentInParent(bool includeInactive) const {
    return m_GameObject->GetComponentInParent<T>(includeInactive);
}
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return m_GameObject->GetComponentsInChildren<T>(includeInactive);
}
