/*
 * Passes a pointer click on to onClick while the button is active and interactable.
 */
#include "platform/ui/Button.h"

#include "platform/core/ComponentType.h"

void Button::OnPointerClick(const PointerEventData&) {
    if (isActiveAndEnabled() && IsInteractable()) onClick.Invoke();
}

REGISTER_COMPONENT(Button)
