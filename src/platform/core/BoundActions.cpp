/*
 * Sends each bound method name to its target in list order; a null target is skipped silently, and
 * an unanswered call is logged without stopping the rest.
 */
#include "platform/core/BoundActions.h"

#include <fmt/format.h>

#include "platform/anim/AnimationEvents.h"
#include "platform/core/Log.h"

void InvokeAll(const BoundActions& actions) {
    for (const BoundAction& action : actions) {
        GameObject* target = action.m_Target;
        if (!target) continue;
        if (!AnimationEvents::Send(*target, action.m_Method))
            Debug::LogError(
                fmt::format("No component of '{}' has the bound method '{}'", target->name(), action.m_Method));
    }
}
