#pragma once
#include "platform/core/Event.h"
#include "platform/ui/Selectable.h"

/// An on/off switch: a click flips `isOn`; the mark graphic shows only when on.
class Toggle final : public Selectable {
public:
    /// Raised with the new value whenever it changes (not by SetIsOnWithoutNotify).
    Event<bool> onValueChanged;

    bool isOn() const { return m_IsOn; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    /// The mark shown when on (a tick), or null.
    Graphic* graphic() const;
    void SetGraphic(Graphic* graphic);

    void OnPointerClick(const PointerEventData& data) override;
    void OnEnable() override;
    void Visit(Archive& archive) override;

private:
    void ShowMark() const;
    bool m_IsOn = true;
    Ref<Graphic> m_Graphic;
};
