/*
 * Builds scene nodes and keeps their active state in step with the tree. SetActive changes an
 * object's own flag, and UpdateActiveInHierarchy then works out the effective state, tells the
 * engine and carries the result down to the children. AddComponent joins that state: on an active
 * object the new component is awoken and enabled before the call returns.
 */
#include "platform/core/GameObject.h"

#include "platform/core/ComponentIndex.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"

// The transform is wired by hand, already marked awoken and started, so it is the first component
// and exists before anything else can be added.
GameObject::GameObject(std::string name) {
    SetName(std::move(name));
    auto transform = std::make_unique<Transform>();
    transform->m_GameObject = this;
    transform->m_Type = &ComponentType::Of<Transform>();
    transform->m_Awoken = true;
    transform->m_Started = true;
    m_Transform = transform.get();
    m_Components.push_back(std::move(transform));
    ComponentIndex::Add(*m_Transform);
}

GameObject::~GameObject() {
    // Children first, so no child outlives the parent it points to.
    m_Children.clear();
    m_Components.clear();
}

GameObject* GameObject::Create(std::string name) { return Engine::Get().CreateObject(std::move(name)); }

std::unique_ptr<GameObject> GameObject::CreateDetached(std::string name) {
    return std::unique_ptr<GameObject>(new GameObject(std::move(name)));
}

void GameObject::SetLayer(int layer) {
    m_Layer = layer;
    if (m_PlacementWatchers) PlacementChanged();
}

void GameObject::PlacementChanged() {
    for (const auto& component : m_Components) component->OnPlacementChanged();
}

void GameObject::SetActive(bool active) {
    if (m_ActiveSelf == active) return;
    m_ActiveSelf = active;
    // A root has no parent to ask, so being in a scene stands in for an active parent.
    UpdateActiveInHierarchy(m_Parent ? m_Parent->m_ActiveInHierarchy : m_Scene != nullptr);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    bool active = parentActive && m_ActiveSelf && m_Scene;
    // An unchanged result ends the walk, because children depend on this object only through this
    // flag. Switching on a child of an inactive parent therefore runs no hooks.
    if (active == m_ActiveInHierarchy) return;
    m_ActiveInHierarchy = active;
    if (active)
        Engine::Get().Activate(*this);
    else
        Engine::Get().Deactivate(*this);
    // Hooks may add or destroy children; index and re-check the bound each time.
    for (size_t i = 0; i < m_Children.size(); ++i) m_Children[i]->UpdateActiveInHierarchy(m_ActiveInHierarchy);
}

Component* GameObject::AddComponent(const ComponentType& type) {
    std::unique_ptr<Component> component = type.create();
    component->m_GameObject = this;
    component->m_Type = &type;
    Component* added = component.get();
    m_Components.push_back(std::move(component));
    ComponentIndex::Add(*added);
    if (type.hooks & c_HookVisibility) ++m_VisibilityListeners;
    if (m_ActiveInHierarchy) {
        if (type.hooks & c_HookVisibility) Engine::Get().VisibilityListenersChanged();
        Engine::Get().AwakeComponent(*added);
        // Both flags are read after the awake step, so a component that switched itself off there
        // is not enabled.
        if (added->m_Enabled && added->m_Awoken) Engine::Get().EnableComponent(*added);
    }
    return added;
}
