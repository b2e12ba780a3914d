/*
 * Keeps an on/off state and fades the mark graphic to match it. Clicks go through SetIsOn, which
 * ignores an unchanged value and raises the event only after the state is stored.
 */
#include "platform/ui/Toggle.h"

#include "platform/core/Archive.h"
#include "platform/ui/Graphic.h"

Graphic* Toggle::graphic() const { return m_Graphic; }

void Toggle::SetIsOn(bool on) {
    if (on == m_IsOn) return;
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(m_IsOn);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    m_IsOn = on;
    ShowMark();
}

void Toggle::SetGraphic(Graphic* graphic) {
    m_Graphic = graphic;
    ShowMark();
}

void Toggle::ShowMark() const {
    if (Graphic* mark = m_Graphic.get()) mark->CrossFadeAlpha(m_IsOn ? 1.0f : 0.0f);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (isActiveAndEnabled() && IsInteractable()) SetIsOn(!m_IsOn);
}

// Visit fills the fields without touching the mark, so it is brought into line here.
void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowMark();
}

void Toggle::Visit(Archive& archive) {
    Selectable::Visit(archive);
    archive.Field("m_IsOn", m_IsOn);
    archive.Field("m_Graphic", m_Graphic);
}

REGISTER_COMPONENT(Toggle)
