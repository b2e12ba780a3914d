#include "platform/ui/EventTrigger.h"

#include "platform/core/ComponentType.h"

Event<const PointerEventData&>& EventTrigger::Add(EventTriggerType eventID) {
    triggers.push_back({eventID, {}});
    return triggers.back().callback;
}

void EventTrigger::Raise(EventTriggerType eventID, const PointerEventData& data) const {
    // A handler may change the list; run the callbacks of the entries as they stood.
    std::vector<Event<const PointerEventData&>> callbacks;
    for (const Entry& entry : triggers)
        if (entry.eventID == eventID) callbacks.push_back(entry.callback);
    for (const auto& callback : callbacks) callback.Invoke(data);
}

REGISTER_COMPONENT(EventTrigger)
