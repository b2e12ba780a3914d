/*
 * Works out a rectangle from anchors, pivot and size within the parent's rectangle, and writes the
 * resulting position to the Transform. rect() is computed afresh on each call by walking up the
 * parents, whereas the position is pushed by ApplyLayout, which remembers what it wrote. A
 * transform found elsewhere than that has been moved by other code, and the move is taken over
 * into the anchored position. The setters go through Edit, which keeps these steps in order.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/Archive.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"

RectTransform* RequireRectTransform(GameObject& object) {
    if (auto* existing = object.GetComponent<RectTransform>()) return existing;
    return object.AddComponent<RectTransform>();
}

void RectTransform::Awake() {
    if (RectTransform* parent = parentRect()) ApplyLayout(parent->rect());
}

void RectTransform::Visit(Archive& archive) {
    archive.Field("m_AnchorMin", m_AnchorMin);
    archive.Field("m_AnchorMax", m_AnchorMax);
    archive.Field("m_Pivot", m_Pivot);
    archive.Field("m_AnchoredPosition", m_AnchoredPosition);
    archive.Field("m_SizeDelta", m_SizeDelta);
}

// Only the direct parent counts; one without a RectTransform ends the chain.
RectTransform* RectTransform::parentRect() const {
    GameObject* parent = gameObject()->parent();
    return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

namespace {
const Canvas* ScreenRootCanvas(const GameObject& object) {
    auto* canvas = object.GetComponent<Canvas>();
    return canvas && canvas->isRootCanvas() && canvas->renderMode() == RenderMode::ScreenSpaceOverlay ? canvas
                                                                                                      : nullptr;
}
}  // namespace

Vector2 RectTransform::ParentSize() const {
    if (RectTransform* parent = parentRect()) return parent->rect().size();
    return {0, 0};
}

Rect RectTransform::RectFor(Vector2 parentSize) const {
    // Anchors that differ stretch with the parent: 0 to 1 in a parent 800 wide with a size delta
    // of -20 gives 780. Equal anchors cancel the parent's share, leaving the size delta as the
    // size.
    Vector2 size = parentSize * (m_AnchorMax - m_AnchorMin) + m_SizeDelta;
    // The origin of the rectangle's space is the pivot, so a width of 780 with pivot 0.5 starts at
    // x = -390.
    return {-m_Pivot.x * size.x, -m_Pivot.y * size.y, size.x, size.y};
}

Rect RectTransform::rect() const {
    if (RectTransform* parent = parentRect()) return RectFor(parent->rect().size());
    // The root of a screen-space canvas covers the window whatever its own numbers say.
    if (const Canvas* canvas = ScreenRootCanvas(*gameObject())) {
        Vector2 size = canvas->canvasSize();
        return {-m_Pivot.x * size.x, -m_Pivot.y * size.y, size.x, size.y};
    }
    return RectFor({0, 0});
}

Vector2 RectTransform::AnchorReference(const Rect& parentRect) const {
    // The reference lies between the anchors at the pivot's fraction. Anchors 0.2 and 0.6 with
    // pivot 0.5 give 0.4, which in a parent from x = -400 and 800 wide is -80.
    Vector2 anchor = m_AnchorMin + (m_AnchorMax - m_AnchorMin) * m_Pivot;
    return parentRect.min() + parentRect.size() * anchor;
}

Vector2 RectTransform::anchoredPosition() const {
    // Reports a move made through the transform without storing it, since this method is const;
    // AdoptTransformMove stores the same value.
    if (m_Applied && parentRect()) {
        Vector2 local(transform()->localPosition());
        if (local != m_AppliedLocal) return local - m_AppliedReference;
    }
    return m_AnchoredPosition;
}

void RectTransform::AdoptTransformMove() {
    Vector2 local(transform()->localPosition());
    if (!m_Applied || local == m_AppliedLocal) return;
    m_AnchoredPosition = local - m_AppliedReference;
    // Recording the move as handled matters to Edit: ApplyLayout calls this method again after the
    // change, and would otherwise overwrite a newly set anchored position with the old move.
    m_AppliedLocal = local;
}

void RectTransform::ApplyLayout(const Rect& parentRect) {
    // This must come before the position is computed, or a move made through the transform would
    // be undone.
    AdoptTransformMove();
    Vector3 local = transform()->localPosition();
    Vector2 reference = AnchorReference(parentRect);
    Vector2 wanted = reference + m_AnchoredPosition;
    // Layout decides only x and y; z stays as the transform has it.
    if (wanted != Vector2(local)) transform()->SetLocalPosition(Vector3(wanted, local.z));
    m_AppliedLocal = wanted;
    m_AppliedReference = reference;
    m_Applied = true;
}

template <class Change> void RectTransform::Edit(Change&& change) {
    RectTransform* parent = parentRect();
    // Adopting first lets the change work from the current position, which the offset setters
    // read. Without a parent rectangle the values are only stored and the transform stays put.
    if (parent) AdoptTransformMove();
    change();
    if (parent) ApplyLayout(parent->rect());
}

void RectTransform::SetAnchorMin(Vector2 anchor) {
    Edit([&] { m_AnchorMin = anchor; });
}

void RectTransform::SetAnchorMax(Vector2 anchor) {
    Edit([&] { m_AnchorMax = anchor; });
}

void RectTransform::SetPivot(Vector2 pivot) {
    Edit([&] { m_Pivot = pivot; });
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
    Edit([&] { m_AnchoredPosition = position; });
}

void RectTransform::SetSizeDelta(Vector2 size) {
    Edit([&] { m_SizeDelta = size; });
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition() - m_SizeDelta * m_Pivot; }

Vector2 RectTransform::offsetMax() const { return anchoredPosition() + m_SizeDelta * (Vector2(1, 1) - m_Pivot); }

void RectTransform::SetOffsetMin(Vector2 offset) {
    Edit([&] {
        // Moves the minimum edge and keeps the maximum one. With size 100, pivot 0.5 and position
        // 0, an offset of -30 is a change of 20: the size becomes 80 and the position 10, so the
        // edges are -30 and 50.
        Vector2 change = offset - (m_AnchoredPosition - m_SizeDelta * m_Pivot);
        m_SizeDelta -= change;
        m_AnchoredPosition += change * (Vector2(1, 1) - m_Pivot);
    });
}

void RectTransform::SetOffsetMax(Vector2 offset) {
    Edit([&] {
        // The mirror case: the size grows by the change and the position moves by the pivot's
        // share of it, which keeps the minimum edge in place.
        Vector2 change = offset - (m_AnchoredPosition + m_SizeDelta * (Vector2(1, 1) - m_Pivot));
        m_SizeDelta += change;
        m_AnchoredPosition += change * m_Pivot;
    });
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Edit([&] {
        int i = axis == Axis::Horizontal ? 0 : 1;
        // Solves the size formula of RectFor for the size delta: 300 wanted in a parent 800 wide
        // with anchors 0 and 1 gives -500.
        m_SizeDelta[i] = size - ParentSize()[i] * (m_AnchorMax[i] - m_AnchorMin[i]);
    });
}

// The corners run bottom left, top left, top right, bottom right, as seen in the rectangle's own
// space.
std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    Rect r = rect();
    const Transform* t = transform();
    return {t->TransformPoint(Vector3(r.xMin(), r.yMin(), 0)), t->TransformPoint(Vector3(r.xMin(), r.yMax(), 0)),
            t->TransformPoint(Vector3(r.xMax(), r.yMax(), 0)), t->TransformPoint(Vector3(r.xMax(), r.yMin(), 0))};
}

REGISTER_COMPONENT(RectTransform)
