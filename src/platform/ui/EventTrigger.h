#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/ui/PointerEvents.h"

enum class EventTriggerType { PointerEnter, PointerExit, PointerDown, PointerUp, PointerClick };

/// A touch area that forwards pointer events to callbacks bound in code, one entry per event kind.
/// Unlike a selectable it ignores the canvas groups' interactable flag (blocking raycasts still applies).
class EventTrigger final : public Component, public PointerHandler {
public:
    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerClick;
        Event<const PointerEventData&> callback;
    };
    /// Entries run in list order for their kind; clearing the list removes every binding.
    std::vector<Entry> triggers;

    /// Adds an entry for the kind and returns its callback, to add handlers to.
    Event<const PointerEventData&>& Add(EventTriggerType eventID);

    void OnPointerEnter(const PointerEventData& data) override { Raise(EventTriggerType::PointerEnter, data); }
    void OnPointerExit(const PointerEventData& data) override { Raise(EventTriggerType::PointerExit, data); }
    void OnPointerDown(const PointerEventData& data) override { Raise(EventTriggerType::PointerDown, data); }
    void OnPointerUp(const PointerEventData& data) override { Raise(EventTriggerType::PointerUp, data); }
    void OnPointerClick(const PointerEventData& data) override { Raise(EventTriggerType::PointerClick, data); }

private:
    void Raise(EventTriggerType eventID, const PointerEventData& data) const;
};
