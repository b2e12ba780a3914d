#pragma once
#include "platform/core/Event.h"
#include "platform/ui/Selectable.h"

class RectTransform;

/// A value between a minimum and a maximum (0…1 by default) shown by stretching a fill rectangle from one
/// end of its parent (and placing a handle, when there is one). Set by code; dragging is not supported.
class Slider final : public Selectable {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    /// Raised with the new value whenever it changes (not by SetValueWithoutNotify).
    Event<float> onValueChanged;

    float value() const { return m_Value; }
    /// Clamped to the range (and rounded with whole numbers).
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    /// Where the value lies in the range, 0…1.
    float normalizedValue() const;
    void SetNormalizedValue(float value);
    float minValue() const { return m_MinValue; }
    void SetMinValue(float value);
    float maxValue() const { return m_MaxValue; }
    void SetMaxValue(float value);
    bool wholeNumbers() const { return m_WholeNumbers; }
    void SetWholeNumbers(bool whole);
    Direction direction() const { return m_Direction; }
    void SetDirection(Direction direction);
    RectTransform* fillRect() const;
    void SetFillRect(RectTransform* fill);
    RectTransform* handleRect() const;
    void SetHandleRect(RectTransform* handle);

    void OnEnable() override;
    void Visit(Archive& archive) override;

private:
    float Clamped(float value) const;
    void UpdateVisuals() const;

    Ref<RectTransform> m_FillRect;
    Ref<RectTransform> m_HandleRect;
    Direction m_Direction = Direction::LeftToRight;
    float m_MinValue = 0;
    float m_MaxValue = 1;
    bool m_WholeNumbers = false;
    float m_Value = 0;
};
