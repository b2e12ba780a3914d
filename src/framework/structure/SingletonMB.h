#pragma once
#include <mutex>
#include <string>

#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

/// Base of the scene singletons (managers, screens): `Instance()` finds the one component of type T in the
/// loaded scenes and caches it. Nothing is ever created on demand: with none in the scene, Instance() is null.
/// A cached instance that has been destroyed counts as absent, so the look-up runs again after a scene change.
/// Subclasses that need to clean up when destroyed do it in OnDestroySpecific, which replaces OnDestroy.
template <class T> class SingletonMB : public Component {
public:
    /// The cached or first found active T; null when the scene holds none. Warns when the look-up finds several.
    static T* Instance();
    /// Activates or deactivates the object that carries Instance(), if any.
    static void SetActive(bool active);
    /// Whether the application has begun quitting.
    static bool IsQuitting() { return s_IsQuitting; }

    void OnApplicationQuit() override { s_IsQuitting = true; }
    /// Called when the component is destroyed; overrides call the base first.
    virtual void OnDestroySpecific() {}
    void OnDestroy() final { OnDestroySpecific(); }

private:
    /// The class name as the warning shows it: no namespace.
    static std::string TypeName();

    static inline Ref<T> s_Instance;
    static inline std::mutex s_Lock;
    static inline bool s_IsQuitting = false;
};

template <class T> T* SingletonMB<T>::Instance() {
    std::lock_guard<std::mutex> lock(s_Lock);
    if (!s_Instance) {
        s_Instance = FindObjectOfType<T>();
        if (FindObjectsOfType<T>().size() > 1)
            Debug::LogWarning("There is more than one manager of this type in this scene : " + TypeName());
    }
    return s_Instance;
}

template <class T> void SingletonMB<T>::SetActive(bool active) {
    if (T* instance = Instance()) instance->gameObject()->SetActive(active);
}

template <class T> std::string SingletonMB<T>::TypeName() {
    const std::string& name = ComponentType::Of<T>().name;
    size_t qualifierEnd = name.rfind("::", name.find('<'));
    return qualifierEnd == std::string::npos ? name : name.substr(qualifierEnd + 2);
}
