/*
 * Holds what drawn components share: a RectTransform ensured in Awake, the saved colour and
 * raycast flag, and a draw colour multiplied by the current tint of the selectable in m_TintSource
 * while there is one.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/Archive.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

void Graphic::Awake() { RequireRectTransform(*gameObject()); }

void Graphic::Visit(Archive& archive) {
    archive.Field("m_Color", m_Color);
    archive.Field("m_RaycastTarget", m_RaycastTarget);
}

RectTransform* Graphic::rectTransform() const { return gameObject()->GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const { return gameObject()->GetComponentInParent<Canvas>(true); }

Color Graphic::drawColor() const {
    const Selectable* source = m_TintSource.get();
    return source ? m_Color * source->CurrentTint() : m_Color;
}
