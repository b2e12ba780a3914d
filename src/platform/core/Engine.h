#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/ComponentIndex.h"
#include "platform/core/CoroutineScheduler.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

/// The running engine: owns the scenes and their objects, the clock, the sequences, and drives the
/// frame: input, fixed steps (FixedUpdate, fixed-step sequences, physics and its callbacks), Update,
/// sequences, tweens, LateUpdate, visibility, end-of-frame destruction, scene loads, render.
/// Exactly one exists at a time; tests make their own.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Get();
    static bool Exists();

    /// Runs one frame that took this many real seconds.
    void Frame(float unscaledDeltaTime);
    /// Runs frames of 1/60 s, as the headless driver does.
    void RunFrames(int count);

    Clock& clock() { return m_Clock; }
    CoroutineScheduler& coroutines() { return m_Coroutines; }

    /// Systems are borrowed: each must outlive its registration. They run by phase, then in the order added.
    void AddSystem(EngineSystem* system);
    void RemoveSystem(EngineSystem* system);
    /// The engine's own instance of a service (physics world, tweens, input), made and added on first
    /// use. It outlives every scene object, so components may reach it from OnDestroy.
    template <class T> T& System();

    // Scenes. Build index 0 is the launcher scene, 1 the game scene.
    using SceneBuilder = std::function<void()>;
    void RegisterScene(int buildIndex, std::string name, SceneBuilder build);
    /// Replaces every loaded scene with this one at the end of the frame.
    void LoadScene(int buildIndex);
    /// Loads it now, beside the scenes already loaded, and makes it the active scene.
    Scene& LoadSceneNow(int buildIndex, bool additive = false);
    int sceneCount() const { return int(m_Scenes.size()); }
    Scene& activeScene();

    // Objects.
    GameObject* CreateObject(std::string name);
    void QueueDestroy(Object* object);
    void DestroyNow(Object* object);
    /// Puts a detached tree under `parent` (or at the root of the active scene) and activates it when
    /// it lands in a scene. Under a detached parent it stays detached and needs no engine.
    static void Attach(std::unique_ptr<GameObject> object, GameObject* parent);
    void Reparent(GameObject& object, GameObject* newParent, bool worldPositionStays);
    void MoveSibling(GameObject& object, int index);
    const std::vector<std::unique_ptr<GameObject>>& SiblingsOf(const GameObject& root) const;
    /// Every object of every loaded scene, depth first in hierarchy order.
    void ForEachObject(const std::function<void(GameObject&)>& visit) const;

    // Lifecycle, called by GameObject and Component.
    void Activate(GameObject& object);
    void Deactivate(GameObject& object);
    void EnableComponent(Component& component);
    void DisableComponent(Component& component);
    void AwakeComponent(Component& component);

    // Application notifications, delivered to every active and enabled component.
    void SendApplicationFocus(bool focused);
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();
    void RequestQuit() { m_QuitRequested = true; }
    bool quitRequested() const { return m_QuitRequested; }

    /// Moves on whenever a component that receives OnBecameVisible/Invisible joins or leaves an active object,
    /// so the render world knows when its list of watched renderers needs a fresh look.
    std::uint32_t visibilityListenersVersion() const { return m_VisibilityListenersVersion; }
    void VisibilityListenersChanged() { ++m_VisibilityListenersVersion; }

private:
    void RunFixedSteps();
    void RunStarts();
    void RunHook(std::vector<Component*>& list, void (Component::*hook)());
    void FlushDestroyed();
    void DestroyTree(GameObject& object);
    static void SetSceneOfTree(GameObject& object, Scene* scene);
    std::unique_ptr<GameObject> Detach(GameObject& object);
    std::vector<std::unique_ptr<GameObject>>& OwnerList(GameObject& object);
    template <class F> void ForEachSystem(F&& call);

    Clock m_Clock;
    CoroutineScheduler m_Coroutines;
    static std::size_t NextSystemSlot();
    std::vector<std::unique_ptr<EngineSystem>> m_OwnedSystems;
    std::vector<EngineSystem*> m_SystemSlots;  // by the slot of their type, null where not made
    std::vector<EngineSystem*> m_Systems;
    std::ptrdiff_t m_SystemCursor = -1;  // the system whose hook runs now; −1 between hooks
    struct SceneEntry {
        std::string name;
        SceneBuilder build;
    };
    std::vector<SceneEntry> m_SceneBuilds;
    std::vector<std::unique_ptr<Scene>> m_Scenes;
    Scene* m_ActiveScene = nullptr;
    int m_PendingSceneLoad = -1;

    std::vector<Component*> m_FixedUpdates, m_Updates, m_LateUpdates, m_PendingStarts;
    std::vector<Ref<Object>> m_PendingDestroy;
    bool m_QuitRequested = false;
    std::uint32_t m_VisibilityListenersVersion = 0;
};

template <class T> T& Engine::System() {
    // A slot per system type, numbered once per process, makes the lookup an index: hot paths (tweens,
    // physics) reach their system many times a frame.
    static const std::size_t slot = NextSystemSlot();
    if (slot < m_SystemSlots.size() && m_SystemSlots[slot]) return static_cast<T&>(*m_SystemSlots[slot]);
    auto owned = std::make_unique<T>();
    T& system = *owned;
    if (slot >= m_SystemSlots.size()) m_SystemSlots.resize(slot + 1, nullptr);
    m_SystemSlots[slot] = &system;
    m_OwnedSystems.push_back(std::move(owned));
    AddSystem(&system);
    return system;
}

/// The first component of that type, in creation order, on an object of a loaded scene (active in the
/// hierarchy unless includeInactive), or null. Never walks the scene.
template <class T> T* FindObjectOfType(bool includeInactive = false) {
    for (Component* component : ComponentIndex::Of(TypeQuery::Of<T>())) {
        const GameObject& object = *component->gameObject();
        if (object.scene() && (includeInactive || object.activeInHierarchy())) return As<T>(component);
    }
    return nullptr;
}

/// Every component of that type on objects of the loaded scenes, in creation order.
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> found;
    for (Component* component : ComponentIndex::Of(TypeQuery::Of<T>())) {
        const GameObject& object = *component->gameObject();
        if (object.scene() && (includeInactive || object.activeInHierarchy())) found.push_back(As<T>(component));
    }
    return found;
}
