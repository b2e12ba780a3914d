#pragma once
#include "platform/core/Component.h"

class GameObject;

/// What the canvas groups on an object and above it allow, combined.
struct CanvasGroupState {
    /// Product of the group alphas.
    float alpha = 1;
    /// Every group is interactable: selectables below react.
    bool interactable = true;
    /// Every group blocks raycasts: graphics below can be hit by the pointer.
    bool blocksRaycasts = true;
};

/// Fades and locks a user-interface subtree. Groups nest: alphas multiply and the flags must all be set,
/// up to a group that ignores its parents. A disabled group has no effect.
class CanvasGroup final : public Component {
public:
    float alpha() const { return m_Alpha; }
    /// Clamped to 0…1.
    void SetAlpha(float alpha);
    bool interactable() const { return m_Interactable; }
    void SetInteractable(bool interactable) { m_Interactable = interactable; }
    bool blocksRaycasts() const { return m_BlocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { m_BlocksRaycasts = blocks; }
    bool ignoreParentGroups() const { return m_IgnoreParentGroups; }
    void SetIgnoreParentGroups(bool ignore) { m_IgnoreParentGroups = ignore; }

    /// This group applied below the groups above it.
    CanvasGroupState Combine(const CanvasGroupState& above) const;

    void Visit(Archive& archive) override;

private:
    float m_Alpha = 1;
    bool m_Interactable = true;
    bool m_BlocksRaycasts = true;
    bool m_IgnoreParentGroups = false;
};

/// The combined state of every enabled group on the object and its ancestors.
CanvasGroupState CanvasGroupStateOf(const GameObject& object);
