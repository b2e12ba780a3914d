#pragma once
#include <array>

#include "platform/core/Component.h"
#include "platform/math/Types.h"
#include "platform/ui/Rect.h"

/// The layout rectangle of a user-interface object, a component beside its Transform. Anchors are fractions
/// of the parent's rectangle; the anchored position places this object's pivot relative to the anchor
/// point; the size delta is what the size adds to the span between the anchors. Units are canvas units
/// (reference pixels on a screen-space canvas).
///
/// The Transform keeps rotation, scale and depth as ever; its local x and y are set by this layout: the
/// pivot's place in the parent's rectangle, measured from the parent's pivot. Setters apply at once, and the
/// canvas lays every rectangle out again before it draws or hit-tests, so a parent that changed size moves its
/// children. A move of the Transform itself (a tween on the local position) is taken as a new anchored
/// position. A RectTransform whose parent has none (the root of a canvas) leaves its Transform alone.
class RectTransform final : public Component {
public:
    /// Axes for SetSizeWithCurrentAnchors.
    enum class Axis { Horizontal, Vertical };

    Vector2 anchorMin() const { return m_AnchorMin; }
    void SetAnchorMin(Vector2 anchor);
    Vector2 anchorMax() const { return m_AnchorMax; }
    void SetAnchorMax(Vector2 anchor);
    /// Fractions of this rectangle: (0, 0) bottom left, (1, 1) top right.
    Vector2 pivot() const { return m_Pivot; }
    void SetPivot(Vector2 pivot);
    /// The pivot relative to the anchor point.
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 position);
    Vector2 sizeDelta() const { return m_SizeDelta; }
    void SetSizeDelta(Vector2 size);
    /// The bottom left corner relative to the lower anchor.
    Vector2 offsetMin() const;
    void SetOffsetMin(Vector2 offset);
    /// The top right corner relative to the upper anchor.
    Vector2 offsetMax() const;
    void SetOffsetMax(Vector2 offset);
    /// Sets the size along one axis, keeping the anchors and the pivot's place.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    /// This rectangle in its own space: the origin is the pivot.
    Rect rect() const;
    /// What `rect` would be under a parent of that size.
    Rect RectFor(Vector2 parentSize) const;
    /// The corners in world space through the Transform (bottom left, top left, top right, bottom right).
    std::array<Vector3, 4> GetWorldCorners() const;

    /// The parent's RectTransform, or null at the root of a canvas.
    RectTransform* parentRect() const;
    /// Places the Transform for the parent rectangle (in the parent's own space); the canvas calls this
    /// top-down before it draws.
    void ApplyLayout(const Rect& parentRect);

    void Awake() override;
    void Visit(Archive& archive) override;

private:
    Vector2 AnchorReference(const Rect& parentRect) const;
    Vector2 ParentSize() const;
    /// Takes a move of the Transform made since the last layout as the new anchored position.
    void AdoptTransformMove();
    /// Adopts outside moves, changes the layout, then applies it.
    template <class Change> void Edit(Change&& change);

    Vector2 m_AnchorMin{0.5f, 0.5f};
    Vector2 m_AnchorMax{0.5f, 0.5f};
    Vector2 m_Pivot{0.5f, 0.5f};
    Vector2 m_AnchoredPosition{0, 0};
    Vector2 m_SizeDelta{100, 100};
    // What the last layout wrote into the Transform, to tell outside moves from our own.
    Vector2 m_AppliedLocal{0, 0};
    Vector2 m_AppliedReference{0, 0};
    bool m_Applied = false;
};

/// The object's RectTransform, added when it has none.
RectTransform* RequireRectTransform(GameObject& object);
