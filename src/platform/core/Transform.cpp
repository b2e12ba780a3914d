/*
 * Stores only the local pose as the truth and derives world values from the parent chain when they
 * are read. Each derived part is cached against a version number, and a write to the local pose
 * ends in Touched, which moves that number on here and in the descendants somebody has read.
 * World-space setters convert to the parent's space and then write the local pose. Hierarchy
 * changes are passed to Engine.
 */
#include "platform/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/math/Quat.h"

// Skipping an unobserved child is sound because neither it nor anything below it has been read, so
// no cached value there can go stale.
void Transform::Touched() {
    ++m_WorldVersion;
    if (gameObject()->m_PlacementWatchers) gameObject()->PlacementChanged();
    for (const auto& child : gameObject()->children())
        if (Transform* below = child->transform(); below->m_SubtreeObserved) below->Touched();
}

void Transform::Reparented() {
    // The new ancestors may be unmarked; without this, their later writes would stop above this
    // subtree and leave its cached values stale.
    if (m_SubtreeObserved) MarkObserved();
    Touched();
}

void Transform::MarkObserved() const {
    m_SubtreeObserved = true;
    // Can stop at the first marked ancestor, because a marked transform has all its ancestors
    // marked too. Reparented keeps that true after a move.
    for (const Transform* up = parent(); up && !up->m_SubtreeObserved; up = up->parent()) up->m_SubtreeObserved = true;
}

// A false answer already sets the bit, so the caller must compute and store the part right away.
// After a version change the parts start at 0: asking for c_Position returns false and leaves 1,
// asking for c_Rotation returns false and leaves 3, and asking for c_Position again returns true.
bool Transform::IsCached(CachedPart part) const {
    if (!m_SubtreeObserved) MarkObserved();
    if (m_CachedVersion != m_WorldVersion) {
        m_CachedVersion = m_WorldVersion;
        m_CachedParts = 0;
    }
    if (m_CachedParts & part) return true;
    m_CachedParts |= part;
    return false;
}

void Transform::SetLocalPosition(const Vector3& position) {
    m_LocalPosition = position;
    Touched();
}

void Transform::SetLocalRotation(const Quaternion& rotation) {
    // Kept at unit length so that repeated multiplications do not drift and the rotation never
    // adds scale.
    m_LocalRotation = glm::normalize(rotation);
    Touched();
}

void Transform::SetLocalScale(const Vector3& scale) {
    m_LocalScale = scale;
    Touched();
}

Vector3 Transform::localEulerAngles() const { return Quat::ToEuler(m_LocalRotation); }
void Transform::SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Quat::Euler(degrees)); }

Transform* Transform::parent() const {
    GameObject* parentObject = gameObject()->parent();
    return parentObject ? parentObject->transform() : nullptr;
}

Vector3 Transform::position() const {
    if (!IsCached(c_Position)) {
        const Transform* up = parent();
        m_WorldPosition = up ? up->TransformPoint(m_LocalPosition) : m_LocalPosition;
    }
    return m_WorldPosition;
}

void Transform::SetPosition(const Vector3& position) {
    const Transform* up = parent();
    // Uses the parent's inverse alone; this transform's own rotation and scale do not affect where
    // it sits.
    SetLocalPosition(up ? up->InverseTransformPoint(position) : position);
}

Quaternion Transform::rotation() const {
    if (!IsCached(c_Rotation)) {
        const Transform* up = parent();
        // The parent's rotation stands on the left, so the local one applies first. SetRotation
        // undoes this by multiplying with the parent's inverse from the left.
        m_WorldRotation = up ? up->rotation() * m_LocalRotation : m_LocalRotation;
    }
    return m_WorldRotation;
}

void Transform::SetRotation(const Quaternion& rotation) {
    const Transform* up = parent();
    SetLocalRotation(up ? glm::inverse(up->rotation()) * rotation : rotation);
}

Vector3 Transform::eulerAngles() const { return Quat::ToEuler(rotation()); }
void Transform::SetEulerAngles(const Vector3& degrees) { SetRotation(Quat::Euler(degrees)); }

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    // One walk of the hierarchy for both: the local position depends on the parent alone, not on this rotation.
    const Transform* up = parent();
    m_LocalPosition = up ? up->InverseTransformPoint(position) : position;
    m_LocalRotation = glm::normalize(up ? glm::inverse(up->rotation()) * rotation : rotation);
    // Both fields were written directly, so watchers and descendants are told of one change, not
    // two.
    Touched();
}

Vector3 Transform::lossyScale() const {
    if (!IsCached(c_Scale)) {
        const Transform* up = parent();
        m_WorldScale = up ? up->lossyScale() * m_LocalScale : m_LocalScale;
    }
    return m_WorldScale;
}

void Transform::SetForward(const Vector3& forward) { SetRotation(Quat::LookRotation(forward)); }

Matrix4x4 Transform::localToWorldMatrix() const {
    if (!IsCached(c_Matrix)) {
        // Scale applies first, then rotation, then translation, the same order as in
        // TransformPoint.
        Matrix4x4 local = glm::translate(Matrix4x4(1.f), m_LocalPosition) * glm::mat4_cast(m_LocalRotation) *
                          glm::scale(Matrix4x4(1.f), m_LocalScale);
        const Transform* up = parent();
        m_WorldMatrix = up ? up->localToWorldMatrix() * local : local;
    }
    return m_WorldMatrix;
}

Matrix4x4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

// Climbs the chain one level per call, using the local values and not the cached matrix. With
// scale 2, no rotation and local position (10, 0, 0), the point (2, 0, 0) becomes (14, 0, 0) in
// the parent's space.
Vector3 Transform::TransformPoint(const Vector3& point) const {
    Vector3 local = m_LocalRotation * (m_LocalScale * point) + m_LocalPosition;
    const Transform* up = parent();
    return up ? up->TransformPoint(local) : local;
}

// Recurses to the topmost ancestor first, then undoes translation, rotation and scale at each
// level on the way down: (14, 0, 0) from the example above returns to (2, 0, 0). The division
// needs non-zero scale components along the whole chain.
Vector3 Transform::InverseTransformPoint(const Vector3& point) const {
    const Transform* up = parent();
    Vector3 inParent = up ? up->InverseTransformPoint(point) : point;
    return (glm::inverse(m_LocalRotation) * (inParent - m_LocalPosition)) / m_LocalScale;
}

// Only rotation is undone, so the length is kept, whereas TransformVector applies scale as well
// but no translation.
Vector3 Transform::InverseTransformDirection(const Vector3& direction) const {
    return glm::inverse(rotation()) * direction;
}

Vector3 Transform::TransformVector(const Vector3& vector) const {
    Vector3 local = m_LocalRotation * (m_LocalScale * vector);
    const Transform* up = parent();
    return up ? up->TransformVector(local) : local;
}

// Multiplying on the right turns the object about its own axes, not the parent's.
void Transform::Rotate(const Vector3& eulerDegrees) { SetLocalRotation(m_LocalRotation * Quat::Euler(eulerDegrees)); }

void Transform::LookAt(const Vector3& worldPoint, const Vector3& up) {
    SetRotation(Quat::LookRotation(worldPoint - position(), up));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    Engine::Get().Reparent(*gameObject(), newParent ? newParent->gameObject() : nullptr, worldPositionStays);
}

Transform* Transform::root() const {
    const Transform* top = this;
    while (top->parent()) top = top->parent();
    return const_cast<Transform*>(top);
}

int Transform::childCount() const { return int(gameObject()->children().size()); }

// An index out of range throws std::out_of_range; a negative one does too, since it becomes a huge
// size_t.
Transform* Transform::GetChild(int index) const { return gameObject()->children().at(size_t(index))->transform(); }

// Takes one name per round: "Body/Wheel" looks for "Body" here, then "Wheel" below it. The first
// child with a matching name is followed with no backtracking to a namesake. An empty path returns
// this transform, a missing name null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (current && !path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const auto& child : current->gameObject()->children())
            if (child->name() == name) {
                next = child->transform();
                break;
            }
        current = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

int Transform::GetSiblingIndex() const {
    GameObject* self = gameObject();
    // Root objects have no parent to list them, so Engine supplies their siblings.
    const auto& siblings = self->parent() ? self->parent()->children() : Engine::Get().SiblingsOf(*self);
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == self) return int(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) { Engine::Get().MoveSibling(*gameObject(), index); }

void Transform::SetAsLastSibling() { SetSiblingIndex(std::numeric_limits<int>::max()); }

// A transform counts as a child of itself; a null ancestor gives false.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == ancestor) return true;
    return false;
}
