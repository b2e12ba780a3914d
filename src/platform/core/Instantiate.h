#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

/// Deep-copies a live object or a prefab template with its serialized fields; references that point
/// inside the copied tree are remapped to the copy. The copy is named "NAME(Clone)"; active copies run
/// Awake and OnEnable during the call. Without a position the copy keeps the original's local pose
/// under `parent` (or the active scene's root).
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

namespace detail {
/// The component of `copy` at the place `original` has in the original's tree.
Component* CounterpartIn(GameObject* copy, const Component* original);
}  // namespace detail

/// Copies the component's whole object and returns the copy's matching component.
template <class T> T* Instantiate(const T* original, Transform* parent = nullptr) {
    return static_cast<T*>(detail::CounterpartIn(Instantiate(original->gameObject(), parent), original));
}
template <class T>
T* Instantiate(const T* original, const Vector3& position, const Quaternion& rotation, Transform* parent = nullptr) {
    return static_cast<T*>(
        detail::CounterpartIn(Instantiate(original->gameObject(), position, rotation, parent), original));
}

/// A detached copy of the tree (no scene, no hooks), references remapped; used by the loader for
/// nested prefabs and by Instantiate.
std::unique_ptr<GameObject> CloneDetached(const GameObject& original, bool cloneName);
