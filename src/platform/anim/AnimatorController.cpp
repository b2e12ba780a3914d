/*
 * Holds the data of a state machine and finds its parts by name; the running state lives in each
 * Animator, so one controller can serve many. Visit functions pass the fields to the archive, and
 * the two lookups turn names into list positions.
 */
#include "platform/anim/AnimatorController.h"

#include <algorithm>

REGISTER_ASSET(AnimatorController)

void AnimatorControllerParameter::Visit(Archive& archive) {
    // These strings are the keys under which the archive knows the fields, so renaming one affects
    // existing assets.
    archive.Field("name", name);
    archive.Field("type", type);
    archive.Field("defaultValue", defaultValue);
}

void AnimatorCondition::Visit(Archive& archive) {
    archive.Field("parameter", parameter);
    archive.Field("mode", mode);
    archive.Field("threshold", threshold);
}

void AnimatorStateTransition::Visit(Archive& archive) {
    archive.Field("from", from);
    archive.Field("to", to);
    archive.Field("conditions", conditions);
    archive.Field("hasExitTime", hasExitTime);
    archive.Field("exitTime", exitTime);
}

void AnimatorState::Visit(Archive& archive) {
    archive.Field("name", name);
    archive.Field("clip", clip);
    archive.Field("speed", speed);
}

void AnimatorController::Visit(Archive& archive) {
    archive.Field("m_Parameters", m_Parameters);
    archive.Field("m_States", m_States);
    archive.Field("m_DefaultState", m_DefaultState);
    archive.Field("m_Transitions", m_Transitions);
}

// Linear search with an exact, case-sensitive match; among duplicate names the first wins.
int AnimatorController::FindState(std::string_view name) const {
    auto it = std::find_if(m_States.begin(), m_States.end(), [&](const AnimatorState& s) { return s.name == name; });
    return it == m_States.end() ? -1 : int(it - m_States.begin());
}

// The index also addresses Animator's m_Values, which Bind fills in the same order as
// m_Parameters.
int AnimatorController::FindParameter(std::string_view name) const {
    auto it = std::find_if(m_Parameters.begin(), m_Parameters.end(),
                           [&](const AnimatorControllerParameter& p) { return p.name == name; });
    return it == m_Parameters.end() ? -1 : int(it - m_Parameters.begin());
}
