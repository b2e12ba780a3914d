#pragma once
#include "platform/core/Event.h"
#include "platform/ui/Selectable.h"

/// Raises `onClick` when the pointer goes down and up on it while it is interactable.
class Button final : public Selectable {
public:
    /// Handlers run in the order they were added, during the event system's pointer pass.
    Event<> onClick;

    void OnPointerClick(const PointerEventData& data) override;
};
