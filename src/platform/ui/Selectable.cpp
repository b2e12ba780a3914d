/*
 * Tracks pointer and interactable state and links the selectable to the graphic it tints. While
 * enabled, the selectable registers itself as the graphic's tint source; CurrentTint works out the
 * colour from the present flags when asked, so no state change has to push a colour.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/Archive.h"
#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

void ColorBlock::Visit(Archive& archive) {
    archive.Field("m_NormalColor", normalColor);
    archive.Field("m_HighlightedColor", highlightedColor);
    archive.Field("m_PressedColor", pressedColor);
    archive.Field("m_DisabledColor", disabledColor);
    archive.Field("m_ColorMultiplier", colorMultiplier);
}

bool Selectable::IsInteractable() const { return m_Interactable && CanvasGroupStateOf(*gameObject()).interactable; }

Graphic* Selectable::targetGraphic() const { return m_TargetGraphic; }

Color Selectable::CurrentTint() const {
    // The order decides: disabled beats the pointer states, and pressed needs the pointer inside.
    // Dragging off while holding shows the normal colour, and coming back shows pressed again.
    const Color& state = !IsInteractable()                  ? m_Colors.disabledColor
                         : m_PointerDown && m_PointerInside ? m_Colors.pressedColor
                         : m_PointerInside                  ? m_Colors.highlightedColor
                                                            : m_Colors.normalColor;
    return state * m_Colors.colorMultiplier;
}

void Selectable::OnPointerDown(const PointerEventData&) {
    // Only the press is guarded; a release clears the flag even if the control has become
    // non-interactable meanwhile.
    if (IsInteractable()) m_PointerDown = true;
}

void Selectable::Attach(Graphic* graphic) {
    if (graphic) graphic->m_TintSource = this;
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    // Lets go of the old graphic only if it still points here, so another selectable that has
    // claimed it since keeps it.
    if (Graphic* old = m_TargetGraphic.get(); old && old->m_TintSource.get() == this) old->m_TintSource = nullptr;
    m_TargetGraphic = graphic;
    // While disabled, the graphic is only remembered, and OnEnable attaches it.
    if (isActiveAndEnabled()) Attach(graphic);
}

void Selectable::OnEnable() {
    // A target of null therefore falls back to the graphic on the same object at the next
    // enabling.
    if (!m_TargetGraphic) m_TargetGraphic = gameObject()->GetComponent<Graphic>();
    Attach(m_TargetGraphic);
}

void Selectable::OnDisable() {
    if (Graphic* graphic = m_TargetGraphic.get(); graphic && graphic->m_TintSource.get() == this)
        graphic->m_TintSource = nullptr;
    // Forgets the pointer, so that enabling again does not start in a pressed or highlighted
    // state.
    m_PointerDown = m_PointerInside = false;
}

void Selectable::Visit(Archive& archive) {
    archive.Field("m_Interactable", m_Interactable);
    archive.Field("m_TargetGraphic", m_TargetGraphic);
    archive.Field("m_Colors", m_Colors);
}
