#pragma once
#include <string>
#include <vector>

#include "platform/core/Archive.h"
#include "platform/core/GameObject.h"

/// One call set in an asset: a method without arguments, by name, and the object whose components
/// receive it. Methods are found in the engine's one table of methods callable by name
/// (REGISTER_ANIMATION_EVENT), the table animation events use too.
struct BoundAction {
    /// The object whose components receive the call; a call to a destroyed object does nothing.
    Ref<GameObject> m_Target;
    std::string m_Method;

    void Visit(Archive& archive) {
        archive.Field("m_Target", m_Target);
        archive.Field("m_Method", m_Method);
    }
};

/// A list of bound calls, run in list order.
using BoundActions = std::vector<BoundAction>;

/// Runs the calls in order; a call that no component receives is logged as an error, since the asset then
/// promises an action that never happens.
void InvokeAll(const BoundActions& actions);
