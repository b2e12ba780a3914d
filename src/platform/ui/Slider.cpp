/*
 * Keeps a value within its limits and shows it by moving the anchors of a fill and a handle. The
 * setters for the value, the limits and rounding lead to SetValue, which clamps, updates the
 * visuals and then raises the event if the stored value differs. The setters for direction and
 * rectangles only redraw, since the value stays the same.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Archive.h"
#include "platform/math/Mathf.h"
#include "platform/ui/RectTransform.h"

// Must be declared before Visit first uses the direction's names. They stand in the order of the
// enumerators.
template <> struct EnumNames<Slider::Direction> {
    static constexpr std::array<std::string_view, 4> names{"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"};
};

RectTransform* Slider::fillRect() const { return m_FillRect; }

RectTransform* Slider::handleRect() const { return m_HandleRect; }

float Slider::Clamped(float value) const {
    // The limits may be given in either order, but std::clamp needs the lower one first. With
    // minimum 10 and maximum 0, a value of 12 becomes 10.
    float low = std::min(m_MinValue, m_MaxValue), high = std::max(m_MinValue, m_MaxValue);
    value = std::clamp(value, low, high);
    return m_WholeNumbers ? std::round(value) : value;
}

void Slider::SetValue(float value) {
    float previous = m_Value;
    SetValueWithoutNotify(value);
    // Compares stored values, so asking for 5 in a 0 to 1 range that already stands at 1 raises
    // nothing. Handlers run after the visuals are up to date.
    if (m_Value != previous) onValueChanged.Invoke(m_Value);
}

void Slider::SetValueWithoutNotify(float value) {
    m_Value = Clamped(value);
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    // A range without width has no meaningful fraction, so it counts as empty.
    if (Mathf::Approximately(m_MinValue, m_MaxValue)) return 0;
    return Mathf::InverseLerp(m_MinValue, m_MaxValue, m_Value);
}

void Slider::SetNormalizedValue(float value) { SetValue(Mathf::Lerp(m_MinValue, m_MaxValue, value)); }

void Slider::SetMinValue(float value) {
    m_MinValue = value;
    // Fits the current value to the new limit. Raising the minimum from 0 to 0.5 with the value at
    // 0.25 moves it to 0.5 and raises the event.
    SetValue(m_Value);
}

void Slider::SetMaxValue(float value) {
    m_MaxValue = value;
    SetValue(m_Value);
}

void Slider::SetWholeNumbers(bool whole) {
    m_WholeNumbers = whole;
    SetValue(m_Value);
}

void Slider::SetDirection(Direction direction) {
    m_Direction = direction;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* fill) {
    m_FillRect = fill;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* handle) {
    m_HandleRect = handle;
    UpdateVisuals();
}

void Slider::UpdateVisuals() const {
    float shown = normalizedValue();
    bool reversed = m_Direction == Direction::RightToLeft || m_Direction == Direction::TopToBottom;
    int axis = m_Direction == Direction::LeftToRight || m_Direction == Direction::RightToLeft ? 0 : 1;
    if (RectTransform* fill = m_FillRect.get()) {
        Vector2 low(0, 0), high(1, 1);
        // The fill keeps one edge at the end it grows from. At 0.3 it spans 0 to 0.3, or 0.7 to 1
        // when reversed; across the axis it spans the whole parent.
        if (reversed)
            low[axis] = 1 - shown;
        else
            high[axis] = shown;
        fill->SetAnchorMin(low);
        fill->SetAnchorMax(high);
    }
    if (RectTransform* handle = m_HandleRect.get()) {
        Vector2 low(0, 0), high(1, 1);
        // Equal anchors along the axis make the handle a point at the value, so its length there
        // comes from its own size delta.
        low[axis] = high[axis] = reversed ? 1 - shown : shown;
        handle->SetAnchorMin(low);
        handle->SetAnchorMax(high);
    }
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Visit fills the fields directly, so a loaded value may lie outside the limits. It is
    // corrected here without raising the event.
    m_Value = Clamped(m_Value);
    UpdateVisuals();
}

void Slider::Visit(Archive& archive) {
    Selectable::Visit(archive);
    archive.Field("m_FillRect", m_FillRect);
    archive.Field("m_HandleRect", m_HandleRect);
    archive.Field("m_Direction", m_Direction);
    archive.Field("m_MinValue", m_MinValue);
    archive.Field("m_MaxValue", m_MaxValue);
    archive.Field("m_WholeNumbers", m_WholeNumbers);
    archive.Field("m_Value", m_Value);
}

REGISTER_COMPONENT(Slider)
