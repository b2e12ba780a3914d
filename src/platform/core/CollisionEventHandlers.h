#pragma once
#include <functional>
#include <string>

class Collision;
class GameObject;

/// Component methods that a template may bind to a collision event by name.
class CollisionEventHandlers {
public:
    /// Calls the method on the object's component of its type; false when the object has none.
    using Call = std::function<bool(GameObject&, const Collision&)>;
    static void Register(std::string method, Call call);
    /// Whether some component registered a method of that name.
    static bool IsRegistered(const std::string& method);
    /// Calls the first registered method of that name whose component the object has; false when none.
    static bool Invoke(const std::string& method, GameObject& target, const Collision& collision);
};

/// Makes T::Method(const Collision&) bindable in templates under the name "Method"; GameObject and T must be
/// complete where it is used.
#define REGISTER_COLLISION_HANDLER(T, Method)                                                  \
    namespace {                                                                                \
    const bool s_CollisionHandler##T##Method =                                                 \
        (CollisionEventHandlers::Register(#Method,                                             \
                                          [](GameObject& target, const Collision& collision) { \
                                              T* receiver = target.GetComponent<T>();          \
                                              if (receiver) receiver->Method(collision);       \
                                              return receiver != nullptr;                      \
                                          }),                                                  \
         true);                                                                                \
    }
