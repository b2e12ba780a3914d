#pragma once
#include <string_view>

#include "platform/core/Component.h"
#include "platform/math/Types.h"

/// Position, rotation and scale relative to the parent; the hierarchy itself lives in GameObject.
class Transform final : public Component {
public:
    Vector3 localPosition() const { return m_LocalPosition; }
    void SetLocalPosition(const Vector3& position);
    Quaternion localRotation() const { return m_LocalRotation; }
    void SetLocalRotation(const Quaternion& rotation);
    Vector3 localScale() const { return m_LocalScale; }
    void SetLocalScale(const Vector3& scale);
    /// Degrees, each in [0, 360).
    Vector3 localEulerAngles() const;
    void SetLocalEulerAngles(const Vector3& degrees);

    Vector3 position() const;
    void SetPosition(const Vector3& position);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& rotation);
    Vector3 eulerAngles() const;
    void SetEulerAngles(const Vector3& degrees);
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);
    /// World scale, ignoring shear from rotated non-uniform parents.
    Vector3 lossyScale() const;

    Vector3 right() const { return rotation() * Vector3(1, 0, 0); }
    Vector3 up() const { return rotation() * Vector3(0, 1, 0); }
    Vector3 forward() const { return rotation() * Vector3(0, 0, 1); }
    void SetForward(const Vector3& forward);

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& point) const;
    Vector3 InverseTransformPoint(const Vector3& point) const;
    Vector3 TransformDirection(const Vector3& direction) const { return rotation() * direction; }
    Vector3 InverseTransformDirection(const Vector3& direction) const;
    Vector3 TransformVector(const Vector3& vector) const;

    void Translate(const Vector3& offset) { SetPosition(position() + offset); }
    void Rotate(const Vector3& eulerDegrees);
    void LookAt(const Vector3& worldPoint, const Vector3& up = Vector3(0, 1, 0));

    Transform* parent() const;
    /// Moves this object under another (or to the root of its scene with null). With
    /// worldPositionStays the world pose is kept, otherwise the local one.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root() const;
    int childCount() const;
    Transform* GetChild(int index) const;
    /// A direct child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform* ancestor) const;

    /// Changes whenever this transform's world pose may have changed (its own or an ancestor's
    /// write), so engine systems such as physics can skip unchanged objects.
    std::uint32_t worldVersion() const {
        if (!m_SubtreeObserved) MarkObserved();
        return m_WorldVersion;
    }

private:
    friend class Engine;
    /// After a write to the local pose: this version moves on, and so does every descendant's that someone
    /// has read, since only a value read before can go stale.
    void Touched();
    /// After this transform got a new parent: as Touched, and its new ancestors learn whether anyone reads below.
    void Reparented();
    /// Records that this transform's world pose is read, on it and on every ancestor.
    void MarkObserved() const;
    /// Parts of the world pose remembered for the current world version.
    enum CachedPart : std::uint8_t { c_Position = 1, c_Rotation = 2, c_Scale = 4, c_Matrix = 8 };
    /// Whether `part` is already remembered for this version; if not, the caller computes it now.
    bool IsCached(CachedPart part) const;

    Vector3 m_LocalPosition{0, 0, 0};
    Quaternion m_LocalRotation{1, 0, 0, 0};
    Vector3 m_LocalScale{1, 1, 1};
    std::uint32_t m_WorldVersion = 0;
    // Whether the world pose or version of this transform or of a descendant has ever been read; subtrees
    // nobody reads (a racer's bones headless, say) are not walked by every write above them.
    mutable bool m_SubtreeObserved = false;
    // The world pose, computed as the parent chain gives it and kept until the world version moves on,
    // so reading a position is a load and a cached value is the very value a fresh computation gives.
    mutable std::uint32_t m_CachedVersion = ~0u;
    mutable std::uint8_t m_CachedParts = 0;
    mutable Vector3 m_WorldPosition{0, 0, 0};
    mutable Quaternion m_WorldRotation{1, 0, 0, 0};
    mutable Vector3 m_WorldScale{1, 1, 1};
    mutable Matrix4x4 m_WorldMatrix{1};
};
