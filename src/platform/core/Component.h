#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Coroutine.h"
#include "platform/core/Object.h"

class Collider;
class Collision;
class GameObject;
class Transform;
struct ComponentType;

/// Which per-frame hooks a component type overrides; only those cost per frame.
enum ComponentHook : std::uint8_t {
    c_HookFixedUpdate = 1 << 0,
    c_HookUpdate = 1 << 1,
    c_HookLateUpdate = 1 << 2,
    /// OnBecameVisible or OnBecameInvisible: only these make a renderer's visibility matter to the game.
    c_HookVisibility = 1 << 3,
};

/// Base of every behaviour on a game object. Hook order: Awake (first activation, even when disabled),
/// OnEnable, Start (before the first Update, enabled only), FixedUpdate / Update / LateUpdate,
/// OnDisable, OnDestroy.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject* gameObject() const { return m_GameObject; }
    Transform* transform() const;
    const std::string& name() const override;
    void SetName(std::string name) override;

    bool enabled() const { return m_Enabled; }
    /// Raises OnEnable / OnDisable when the object is active in the hierarchy.
    void SetEnabled(bool enabled);
    /// Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    /// Runs the coroutine to its first wait at once; it belongs to this component and stops with it
    /// (destruction or deactivation of its object), not when the component is merely disabled.
    CoroutineHandle StartCoroutine(Coroutine coroutine);
    void StopCoroutine(CoroutineHandle handle);
    void StopAllCoroutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider*) {}
    virtual void OnTriggerExit(Collider*) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}
    virtual void OnApplicationFocus(bool) {}
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationQuit() {}
    /// The object's world pose or layer may have changed; heard only while the object has a placement watcher.
    virtual void OnPlacementChanged() {}

    const ComponentType& type() const { return *m_Type; }

private:
    friend class GameObject;
    friend class Engine;
    friend class CoroutineScheduler;
    GameObject* m_GameObject = nullptr;
    const ComponentType* m_Type = nullptr;
    bool m_Enabled = true;
    bool m_Awoken = false;
    bool m_Started = false;
    bool m_Registered = false;  // in the engine's enabled lists
    int m_CoroutineCount = 0;
};
