#pragma once
#include <memory>

namespace QuilloPackages::Tech {

/// A lazily created plain singleton: the first `Instance()` makes the one T with its default constructor and
/// then calls its `Init()`. It lives until `ResetInstance()` (tests, engine shutdown) or the end of the process.
template <class T> class Singleton {
public:
    virtual ~Singleton() = default;

    static T& Instance() {
        if (!s_Instance) {
            s_Instance = std::make_unique<T>();
            s_Instance->Init();
        }
        return *s_Instance;
    }
    /// Forgets the instance, so that the next `Instance()` starts afresh.
    static void ResetInstance() { s_Instance.reset(); }

    virtual void Init() {}
    virtual void Call() {}

private:
    static inline std::unique_ptr<T> s_Instance;
};

}  // namespace QuilloPackages::Tech
