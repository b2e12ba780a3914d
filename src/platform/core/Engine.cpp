/*
 * Drives the game one frame at a time and owns what it runs on: the clock, the scenes with their
 * object trees, the systems and the coroutines. Enabling a component enters it in one list per
 * hook its type overrides, and Frame walks these lists between the system hooks. Hooks may create,
 * disable or destroy things during a walk, so a list entry that goes away becomes null and is
 * erased after the pass, while destruction and scene loads asked for during the frame wait until
 * after LateUpdate. Ownership runs from scene to root to child through unique pointers, and a root
 * without a scene is a prefab template held by its creator.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <cassert>

#include "platform/core/EngineSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace {
Engine* s_Current = nullptr;
// Float frame times never sum exactly to a multiple of the fixed step.
constexpr double c_FixedStepTolerance = 1e-6;
}  // namespace

Scene::Scene(int buildIndex, std::string name) : m_BuildIndex(buildIndex), m_Name(std::move(name)) {}
Scene::~Scene() = default;

Engine::Engine() {
    assert(!s_Current && "only one engine may exist at a time");
    s_Current = this;
}

Engine::~Engine() {
    // Scenes go first, with their hooks, while the engine is still reachable.
    while (!m_Scenes.empty()) {
        // DestroyNow takes the root out of the list, so the loop ends once none is left, including
        // roots that an OnDestroy adds to this scene meanwhile.
        Scene& scene = *m_Scenes.back();
        while (!scene.m_Roots.empty()) DestroyNow(scene.m_Roots.back().get());
        m_Scenes.pop_back();
    }
    // Then the engine's own systems, newest first: one made while making another (the canvas system's
    // render world) outlives it, so destructors may still reach what they were made with.
    while (!m_OwnedSystems.empty()) {
        // Taken out of the slots and the hook list before its destructor runs at the end of this
        // turn, so neither still points to it.
        std::unique_ptr<EngineSystem> system = std::move(m_OwnedSystems.back());
        m_OwnedSystems.pop_back();
        std::replace(m_SystemSlots.begin(), m_SystemSlots.end(), system.get(), static_cast<EngineSystem*>(nullptr));
        RemoveSystem(system.get());
    }
    s_Current = nullptr;
}

std::size_t Engine::NextSystemSlot() {
    // Counts for the whole process, so an engine made later does not hand out the same number
    // again.
    static std::size_t next = 0;
    return next++;
}

Engine& Engine::Get() {
    assert(s_Current && "no engine is running");
    return *s_Current;
}

bool Engine::Exists() { return s_Current != nullptr; }

// The frame

template <class F> void Engine::ForEachSystem(F&& call) {
    // The cursor is a member so that AddSystem and RemoveSystem can shift it during a walk. It is
    // signed because removing the first system while it runs takes it to −1, from which the
    // increment goes on at 0. There is one cursor, so walks must not nest.
    for (m_SystemCursor = 0; m_SystemCursor < std::ptrdiff_t(m_Systems.size()); ++m_SystemCursor)
        call(*m_Systems[size_t(m_SystemCursor)]);
    m_SystemCursor = -1;
}

void Engine::Frame(float unscaledDeltaTime) {
    Clock& c = m_Clock;
    // Raised before anything runs: waits begun last frame can now end, and those begun in this
    // frame cannot.
    ++c.frameCount;
    c.unscaledDeltaTime = unscaledDeltaTime;
    // With a maximum of 0.1 and a time scale of 0.5, a frame of 0.4 s moves game time by 0.05,
    // while the unscaled and real times move by the full 0.4.
    c.deltaTime = std::min(unscaledDeltaTime, c.maximumDeltaTime) * c.timeScale;
    c.unscaledTime += unscaledDeltaTime;
    c.realtime += unscaledDeltaTime;
    c.time += c.deltaTime;

    ForEachSystem([](EngineSystem& s) { s.BeginFrame(); });
    RunStarts();
    RunFixedSteps();
    // Fixed steps may have enabled components, whose Start has to run before their first Update.
    RunStarts();
    RunHook(m_Updates, &Component::Update);
    m_Coroutines.ResumeAfterUpdate();
    ForEachSystem([](EngineSystem& s) { s.AfterUpdate(); });
    RunHook(m_LateUpdates, &Component::LateUpdate);
    ForEachSystem([](EngineSystem& s) { s.AfterLateUpdate(); });
    // Objects queued for destruction still take part in the rest of the frame up to here.
    FlushDestroyed();
    if (m_PendingSceneLoad >= 0) {
        // Reset before loading, so a LoadScene called while the new scene is built is kept for the
        // next frame.
        int index = std::exchange(m_PendingSceneLoad, -1);
        LoadSceneNow(index, false);
    }
    ForEachSystem([](EngineSystem& s) { s.EndFrame(); });
    ForEachSystem([](EngineSystem& s) { s.Render(); });
}

void Engine::RunFrames(int count) {
    for (int i = 0; i < count && !m_QuitRequested; ++i) Frame(1.f / 60.f);
}

void Engine::RunFixedSteps() {
    Clock& c = m_Clock;
    // Catches up with game time in whole steps and leaves the rest for later frames. With a step
    // of 0.02 and game time at 0.05, steps end at 0.02 and 0.04, and 0.01 remains. The cap on
    // deltaTime also limits how many steps one long frame can cause.
    while (c.fixedTime + c.fixedDeltaTime <= c.time + c_FixedStepTolerance) {
        c.fixedTime += c.fixedDeltaTime;
        c.inFixedStep = true;
        RunStarts();
        RunHook(m_FixedUpdates, &Component::FixedUpdate);
        m_Coroutines.ResumeFixedStep();
        ForEachSystem([](EngineSystem& s) { s.FixedStep(); });
        // Raised after the hooks and before the flag is cleared: coroutine waits rely on the count
        // standing still during a step.
        ++c.fixedStepCount;
        c.inFixedStep = false;
    }
}

void Engine::RunStarts() {
    // Walked in place by index: a Start that disables or destroys a component of the batch nulls its entry
    // here, and components enabled by a Start join the end of the same walk.
    for (size_t i = 0; i < m_PendingStarts.size(); ++i) {
        Component* component = m_PendingStarts[i];
        if (!component || !component->m_Registered || component->m_Started) continue;
        // Marked before the call, so a Start that disables and re-enables its own component does
        // not queue a second Start.
        component->m_Started = true;
        component->Start();
    }
    m_PendingStarts.clear();
}

void Engine::RunHook(std::vector<Component*>& list, void (Component::*hook)()) {
    // Components enabled during the pass wait for the next one (their Start has not run yet);
    // disabled or destroyed ones leave a null behind.
    size_t count = list.size();
    // By index up to the old size, as the list may grow and reallocate. A component switched off
    // and on again before its turn loses its slot, gets a new one past `count` and misses this
    // pass.
    for (size_t i = 0; i < count; ++i)
        if (Component* component = list[i]) (component->*hook)();
    std::erase(list, nullptr);
}

// Lifecycle

void Engine::AwakeComponent(Component& component) {
    if (component.m_Awoken) return;
    // Marked first, so that activating the object again from within Awake does not repeat it.
    component.m_Awoken = true;
    component.Awake();
}

void Engine::EnableComponent(Component& component) {
    if (component.m_Registered) return;
    // The flag and the lists are set before OnEnable, so a component that disables itself there is
    // found and removed again.
    component.m_Registered = true;
    std::uint8_t hooks = component.m_Type->hooks;
    if (hooks & c_HookFixedUpdate) m_FixedUpdates.push_back(&component);
    if (hooks & c_HookUpdate) m_Updates.push_back(&component);
    if (hooks & c_HookLateUpdate) m_LateUpdates.push_back(&component);
    if (!component.m_Started) m_PendingStarts.push_back(&component);
    component.OnEnable();
}

void Engine::DisableComponent(Component& component) {
    if (!component.m_Registered) return;
    component.m_Registered = false;
    // From the back: what goes away is most often what came last (a copy destroyed with its tree).
    auto forget = [&](std::vector<Component*>& list) {
        auto it = std::find(list.rbegin(), list.rend(), &component);
        // Nulled and not erased, because RunHook or RunStarts may be walking this list by index.
        if (it != list.rend()) *it = nullptr;
    };
    std::uint8_t hooks = component.m_Type->hooks;
    if (hooks & c_HookFixedUpdate) forget(m_FixedUpdates);
    if (hooks & c_HookUpdate) forget(m_Updates);
    if (hooks & c_HookLateUpdate) forget(m_LateUpdates);
    if (!component.m_Started) forget(m_PendingStarts);
    component.OnDisable();
}

// Handles this object alone, not its children. Each component is awoken, even a disabled one, and
// enabled before the next is awoken. The active flag is read again each time, since an Awake or
// OnEnable may deactivate the object and the rest must then wait.
void Engine::Activate(GameObject& object) {
    for (size_t i = 0; i < object.m_Components.size() && object.m_ActiveInHierarchy; ++i) {
        Component& component = *object.m_Components[i];
        AwakeComponent(component);
        if (component.m_Enabled && object.m_ActiveInHierarchy) EnableComponent(component);
    }
}

void Engine::Deactivate(GameObject& object) {
    for (size_t i = 0; i < object.m_Components.size(); ++i) {
        Component& component = *object.m_Components[i];
        DisableComponent(component);
        // DisableComponent leaves coroutines running; they stop when the object is deactivated or
        // the component destroyed.
        component.StopAllCoroutines();
    }
}

// Objects

GameObject* Engine::CreateObject(std::string name) {
    auto object = GameObject::CreateDetached(std::move(name));
    GameObject* created = object.get();
    Scene& scene = activeScene();
    created->m_Scene = &scene;
    scene.m_Roots.push_back(std::move(object));
    created->UpdateActiveInHierarchy(true);
    return created;
}

void Engine::SetSceneOfTree(GameObject& object, Scene* scene) {
    // A tree shares one scene pointer throughout, null in a template.
    object.m_Scene = scene;
    for (const auto& child : object.m_Children) SetSceneOfTree(*child, scene);
}

void Engine::Attach(std::unique_ptr<GameObject> object, GameObject* parent) {
    GameObject& attached = *object;
    // A parent inside a template has no scene, and the attached tree then has none either.
    Scene* scene = parent ? parent->m_Scene : &Get().activeScene();
    attached.m_Parent = parent;
    if (parent)
        parent->m_Children.push_back(std::move(object));
    else
        scene->m_Roots.push_back(std::move(object));
    SetSceneOfTree(attached, scene);
    attached.m_Transform->Reparented();
    attached.UpdateActiveInHierarchy(parent ? parent->m_ActiveInHierarchy : true);
}

std::vector<std::unique_ptr<GameObject>>& Engine::OwnerList(GameObject& object) {
    // A root without a scene has no list here, so callers rule that case out first.
    if (object.m_Parent) return object.m_Parent->m_Children;
    assert(object.m_Scene && "a detached root is owned by its creator");
    return object.m_Scene->m_Roots;
}

const std::vector<std::unique_ptr<GameObject>>& Engine::SiblingsOf(const GameObject& root) const {
    static const std::vector<std::unique_ptr<GameObject>> none;
    return root.m_Scene ? root.m_Scene->m_Roots : none;
}

std::unique_ptr<GameObject> Engine::Detach(GameObject& object) {
    auto& owner = OwnerList(object);
    auto it = std::find_if(owner.begin(), owner.end(), [&](const auto& p) { return p.get() == &object; });
    assert(it != owner.end());
    std::unique_ptr<GameObject> detached = std::move(*it);
    owner.erase(it);
    // The scene pointer stays, as Reparent uses it to keep a new root in its scene. Dropping the
    // returned pointer frees the whole tree.
    object.m_Parent = nullptr;
    return detached;
}

void Engine::Reparent(GameObject& object, GameObject* newParent, bool worldPositionStays) {
    // A template root with no new parent is let through, to get the error below.
    if (object.m_Parent == newParent && (newParent || object.m_Scene)) return;
    // A cycle would cut the tree off from its scene's roots, with its objects owning each other.
    for (GameObject* p = newParent; p; p = p->m_Parent)
        if (p == &object) {
            Debug::LogError("Cannot make an object a child of itself or of its descendants", &object);
            return;
        }
    if (!object.m_Parent && !object.m_Scene) {
        Debug::LogError("A prefab template root cannot be moved into a hierarchy; instantiate it", &object);
        return;
    }
    Transform* transform = object.m_Transform;
    // Read while the old parent is still linked, since world values depend on it.
    Vector3 position = transform->position();
    Quaternion rotation = transform->rotation();
    Vector3 scale = transform->lossyScale();

    std::unique_ptr<GameObject> owned = Detach(object);
    // An object made a root stays in its scene; a child taken out of a template has none and goes
    // to the active one.
    Scene* scene = newParent ? newParent->m_Scene : (object.m_Scene ? object.m_Scene : &activeScene());
    if (newParent)
        newParent->m_Children.push_back(std::move(owned));
    else
        scene->m_Roots.push_back(std::move(owned));
    object.m_Parent = newParent;
    SetSceneOfTree(object, scene);

    if (worldPositionStays) {
        Vector3 parentScale = newParent ? newParent->m_Transform->lossyScale() : Vector3(1);
        // A world scale of 6 under a parent of scale 2 becomes a local 3.
        transform->m_LocalScale = scale / parentScale;
        transform->SetRotation(rotation);
        transform->SetPosition(position);
    }
    transform->Reparented();
    object.UpdateActiveInHierarchy(newParent ? newParent->m_ActiveInHierarchy : scene != nullptr);
}

void Engine::MoveSibling(GameObject& object, int index) {
    if (!object.m_Parent && !object.m_Scene) return;
    auto& owner = OwnerList(object);
    auto it = std::find_if(owner.begin(), owner.end(), [&](const auto& p) { return p.get() == &object; });
    std::unique_ptr<GameObject> owned = std::move(*it);
    owner.erase(it);
    // The index counts in the list without the object: moving A in A, B, C to 2 gives B, C, A.
    // Larger values also put it last, negative ones first.
    size_t at = std::min(size_t(std::max(index, 0)), owner.size());
    owner.insert(owner.begin() + std::ptrdiff_t(at), std::move(owned));
}

void Engine::ForEachObject(const std::function<void(GameObject&)>& visit) const {
    // Visits parents before their children, inactive objects included; templates belong to no
    // scene and are not reached.
    auto walk = [&](GameObject& object, auto& self) -> void {
        visit(object);
        for (size_t i = 0; i < object.m_Children.size(); ++i) self(*object.m_Children[i], self);
    };
    for (const auto& scene : m_Scenes)
        for (size_t i = 0; i < scene->m_Roots.size(); ++i) walk(*scene->m_Roots[i], walk);
}

// Destruction

void Engine::QueueDestroy(Object* object) {
    if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
        if (gameObject->m_PendingDestroy) return;
        gameObject->m_PendingDestroy = true;
    }
    // A component may be queued twice; the second reference is empty once the first has destroyed
    // it.
    m_PendingDestroy.emplace_back(object);
}

void Engine::FlushDestroyed() {
    // Handlers may queue more while this batch is destroyed; the loop takes those in the same
    // flush.
    while (!m_PendingDestroy.empty()) {
        // Destroying one object may free others in the list (its children), hence weak references.
        std::vector<Ref<Object>> pending = std::move(m_PendingDestroy);
        m_PendingDestroy.clear();
        for (const Ref<Object>& object : pending)
            if (Object* alive = object.get()) DestroyNow(alive);
    }
}

// Runs the hooks of a whole tree and frees nothing, so handlers can still reach the other objects
// in it. OnDisable goes from parent to children, OnDestroy from children to parent, and components
// never awoken get no OnDestroy.
void Engine::DestroyTree(GameObject& object) {
    // Makes QueueDestroy ignore this object if a handler asks for it again.
    object.m_PendingDestroy = true;
    if (object.m_ActiveInHierarchy) {
        object.m_ActiveInHierarchy = false;
        Deactivate(object);
    }
    for (size_t i = 0; i < object.m_Children.size(); ++i) DestroyTree(*object.m_Children[i]);
    for (size_t i = 0; i < object.m_Components.size(); ++i) {
        Component& component = *object.m_Components[i];
        component.StopAllCoroutines();
        if (component.m_Awoken && &component != object.m_Transform) component.OnDestroy();
    }
}

void Engine::DestroyNow(Object* object) {
    if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
        if (!gameObject->m_Parent && !gameObject->m_Scene) {
            Debug::LogError("Destroying a prefab template is not allowed", gameObject);
            return;
        }
        DestroyTree(*gameObject);
        // Only after the hooks, which still see the object in its place in the hierarchy.
        std::unique_ptr<GameObject> owned = Detach(*gameObject);
        return;  // freed here, with its children and components
    }
    auto* component = dynamic_cast<Component*>(object);
    if (!component) {
        Debug::LogError("Only game objects and components can be destroyed", object);
        return;
    }
    GameObject& owner = *component->m_GameObject;
    if (component == owner.m_Transform) {
        Debug::LogError("Can't destroy Transform component of '" + owner.name() + "'", &owner);
        return;
    }
    DisableComponent(*component);
    component->StopAllCoroutines();
    if (component->m_Awoken) component->OnDestroy();
    auto& list = owner.m_Components;
    // Looked up after the hooks, as they may have changed the list.
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == component; });
    if (it == list.end()) return;
    if (component->m_Type->hooks & c_HookVisibility) {
        --owner.m_VisibilityListeners;
        VisibilityListenersChanged();
    }
    list.erase(it);
}

// Scenes

void Engine::RegisterScene(int buildIndex, std::string name, SceneBuilder build) {
    // Indices may come in any order but must not be negative. Registering 3 first makes four
    // entries, and 0 to 2 count as not registered until filled.
    if (size_t(buildIndex) >= m_SceneBuilds.size()) m_SceneBuilds.resize(size_t(buildIndex) + 1);
    m_SceneBuilds[size_t(buildIndex)] = {std::move(name), std::move(build)};
}

// Only noted here, so the calling code's scene is not destroyed under it; the last call in a frame
// wins.
void Engine::LoadScene(int buildIndex) { m_PendingSceneLoad = buildIndex; }

Scene& Engine::LoadSceneNow(int buildIndex, bool additive) {
    if (!additive)
        while (!m_Scenes.empty()) {
            Scene& scene = *m_Scenes.back();
            while (!scene.m_Roots.empty()) DestroyNow(scene.m_Roots.back().get());
            m_Scenes.pop_back();
        }
    bool known = buildIndex >= 0 && size_t(buildIndex) < m_SceneBuilds.size();
    m_Scenes.push_back(std::make_unique<Scene>(buildIndex, known ? m_SceneBuilds[size_t(buildIndex)].name : "Scene"));
    // Set before the builder runs, so that objects it creates land in the new scene; this holds
    // for additive loads too. An unknown index still leaves an empty scene active.
    m_ActiveScene = m_Scenes.back().get();
    if (known && m_SceneBuilds[size_t(buildIndex)].build)
        m_SceneBuilds[size_t(buildIndex)].build();
    else
        Debug::LogError("Scene with build index " + std::to_string(buildIndex) + " is not registered");
    return *m_ActiveScene;
}

Scene& Engine::activeScene() {
    // Lets objects be created before any scene is loaded.
    if (!m_ActiveScene) {
        m_Scenes.push_back(std::make_unique<Scene>(-1, "Untitled"));
        m_ActiveScene = m_Scenes.back().get();
    }
    return *m_ActiveScene;
}

// Systems and notifications

void Engine::AddSystem(EngineSystem* system) {
    // Keeps the list sorted by phase, with equal phases in the order they were added. A system
    // placed before the running one misses the current walk; one placed after it still gets its
    // turn.
    const auto later =
        std::upper_bound(m_Systems.begin(), m_Systems.end(), system->phase(),
                         [](SystemPhase phase, const EngineSystem* other) { return phase < other->phase(); });
    // Added during a hook: the systems that have run keep their place, so none runs twice or is skipped.
    if (m_SystemCursor >= 0 && later - m_Systems.begin() <= m_SystemCursor) ++m_SystemCursor;
    m_Systems.insert(later, system);
}

void Engine::RemoveSystem(EngineSystem* system) {
    const auto found = std::find(m_Systems.begin(), m_Systems.end(), system);
    if (found == m_Systems.end()) return;
    // With the cursor at 2, removing entry 1 or 2 moves it to 1, and the increment then reaches
    // the system that stood at 3 before.
    if (m_SystemCursor >= 0 && found - m_Systems.begin() <= m_SystemCursor) --m_SystemCursor;
    m_Systems.erase(found);
}

namespace {
// Gathered first, called after: a handler may create, destroy or move objects, so the tree is not walked
// while handlers run.
template <class Hook> void Notify(const Engine& engine, Hook&& hook) {
    std::vector<Ref<Component>> receivers;
    engine.ForEachObject([&](GameObject& object) {
        if (!object.activeInHierarchy()) return;
        for (const auto& component : object.components()) receivers.emplace_back(component.get());
    });
    // Checked again at call time, because an earlier handler may have destroyed, disabled or
    // deactivated the receiver.
    for (const Ref<Component>& receiver : receivers)
        if (receiver && receiver->enabled() && receiver->gameObject()->activeInHierarchy()) hook(*receiver);
}
}  // namespace

void Engine::SendApplicationFocus(bool focused) {
    Notify(*this, [&](Component& component) { component.OnApplicationFocus(focused); });
}
void Engine::SendApplicationPause(bool paused) {
    Notify(*this, [&](Component& component) { component.OnApplicationPause(paused); });
}
void Engine::SendApplicationQuit() {
    Notify(*this, [](Component& component) { component.OnApplicationQuit(); });
}
