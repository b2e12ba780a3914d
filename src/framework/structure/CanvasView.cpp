/*
 * Routes a view's alpha to the canvas group on its object, or to the base View when there is none,
 * and makes the group interactable only while shown.
 */
#include "framework/structure/CanvasView.h"

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"

namespace QuilloPackages::Tech::Structure {

CanvasGroup* CanvasView::Group() const {
    // Cached once found; until then each call looks again.
    if (!m_CanvasGroup) m_CanvasGroup = GetComponent<CanvasGroup>();
    return m_CanvasGroup;
}

float CanvasView::Alpha() const {
    const CanvasGroup* group = Group();
    return group ? group->alpha() : View::Alpha();
}

void CanvasView::SetAlpha(float alpha) {
    if (CanvasGroup* group = Group())
        group->SetAlpha(alpha);
    else
        View::SetAlpha(alpha);
}

void CanvasView::SetVisibility(bool show) {
    View::SetVisibility(show);
    if (CanvasGroup* group = Group()) group->SetInteractable(show);
}

}  // namespace QuilloPackages::Tech::Structure
