/*
 * Runs a state machine over animation clips: a step may change state, then moves the clip time on,
 * poses the tree and sends the events it passed. Setters only store values in m_Values, which the
 * next Advance tests against the transitions. Those values and m_State are positions in the bound
 * controller's lists, so the setters, Play and Advance call Bind first. AnimatorSystem holds the
 * enabled animators and advances them once per AfterUpdate.
 */
#include "platform/anim/Animator.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/anim/AnimationEvents.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

REGISTER_COMPONENT(Animator)

void Animator::Visit(Archive& archive) { archive.Field("m_Controller", m_Controller); }

void Animator::OnEnable() { Engine::Get().System<AnimatorSystem>().Add(this); }
void Animator::OnDisable() { Engine::Get().System<AnimatorSystem>().Remove(this); }

void Animator::SetController(AnimatorController* controller) {
    m_Controller = controller;
    // Forgetting the bound controller makes Bind start over even when the same one is set again.
    m_Bound = nullptr;
    Bind();
}

void Animator::Bind() {
    const AnimatorController* controller = m_Controller.get();
    // A missing controller does not return here: it goes on to clear the values and state left
    // from an earlier one.
    if (m_Bound == controller && controller) return;
    m_Bound = controller;
    m_Values.clear();
    m_State = -1;
    if (!controller) return;
    // m_Values runs parallel to m_Parameters, so an index from FindParameter fits both.
    for (const AnimatorControllerParameter& parameter : controller->m_Parameters)
        m_Values.push_back(parameter.defaultValue);
    int start = controller->m_DefaultState.empty() ? 0 : controller->FindState(controller->m_DefaultState);
    if (start < 0) {
        Debug::LogError(fmt::format("Animator controller '{}': no default state '{}'", controller->name(),
                                    controller->m_DefaultState),
                        this);
        start = 0;
    }
    // A controller without states leaves m_State at -1, which makes Advance do nothing.
    if (start < int(controller->m_States.size())) Enter(start);
}

// Gives an index only if name and type both match; a missing controller, an unknown name and a
// wrong type all log a warning and give -1.
int Animator::Parameter(std::string_view name, AnimatorControllerParameterType type) const {
    const AnimatorController* controller = m_Controller.get();
    int index = controller ? controller->FindParameter(name) : -1;
    if (index < 0 || controller->m_Parameters[size_t(index)].type != type) {
        Debug::LogWarning(fmt::format("Animator on '{}': no {} parameter '{}'", gameObject()->name(),
                                      EnumNames<AnimatorControllerParameterType>::names[size_t(type)], name),
                          this);
        return -1;
    }
    return index;
}

void Animator::SetTrigger(std::string_view name) {
    Bind();
    if (int i = Parameter(name, AnimatorControllerParameterType::Trigger); i >= 0) m_Values[size_t(i)] = 1;
}

void Animator::ResetTrigger(std::string_view name) {
    Bind();
    if (int i = Parameter(name, AnimatorControllerParameterType::Trigger); i >= 0) m_Values[size_t(i)] = 0;
}

void Animator::SetBool(std::string_view name, bool value) {
    Bind();
    if (int i = Parameter(name, AnimatorControllerParameterType::Bool); i >= 0) m_Values[size_t(i)] = value ? 1.f : 0.f;
}

bool Animator::GetBool(std::string_view name) const {
    int i = Parameter(name, AnimatorControllerParameterType::Bool);
    // Being const, this cannot call Bind, so m_Values may still be empty or belong to a shorter
    // list; the size check then answers false.
    return i >= 0 && size_t(i) < m_Values.size() && m_Values[size_t(i)] != 0.f;
}

void Animator::SetFloat(std::string_view name, float value) {
    Bind();
    if (int i = Parameter(name, AnimatorControllerParameterType::Float); i >= 0) m_Values[size_t(i)] = value;
}

float Animator::GetFloat(std::string_view name) const {
    int i = Parameter(name, AnimatorControllerParameterType::Float);
    return i >= 0 && size_t(i) < m_Values.size() ? m_Values[size_t(i)] : 0.f;
}

void Animator::Play(std::string_view stateName) {
    Bind();
    const AnimatorController* controller = m_Controller.get();
    int state = controller ? controller->FindState(stateName) : -1;
    if (state < 0) {
        Debug::LogWarning(fmt::format("Animator on '{}': no state '{}'", gameObject()->name(), stateName), this);
        return;
    }
    // Parameters keep their values, and naming the state already playing restarts it.
    Enter(state);
}

const std::string& Animator::currentStateName() const {
    static const std::string s_None;
    const AnimatorController* controller = m_Controller.get();
    // While a newly assigned controller is not yet bound, m_State still refers to the old one's
    // list and must not index the new one.
    if (!controller || m_Bound != controller || m_State < 0) return s_None;
    return controller->m_States[size_t(m_State)].name;
}

void Animator::Enter(int state) {
    m_State = state;
    m_StateTime = 0;
    m_Entered = true;
}

// Needs a controller and a valid m_State, which Advance checks before calling.
bool Animator::Holds(const AnimatorStateTransition& transition) const {
    const AnimatorController& controller = *m_Controller;
    if (!transition.from.empty() && transition.from != controller.m_States[size_t(m_State)].name) return false;
    if (transition.hasExitTime) {
        const AnimationClip* clip = controller.m_States[size_t(m_State)].clip.get();
        float length = clip ? clip->length() : 0.f;
        // With a 2 second clip and an exit time of 0.75, the transition waits until 1.5 seconds. A
        // state without a clip has length 0 and does not wait at the default exit time.
        if (m_StateTime < transition.exitTime * length) return false;
    }
    for (const AnimatorCondition& condition : transition.conditions) {
        int index = controller.FindParameter(condition.parameter);
        // A condition on an unknown parameter blocks its transition, so Advance can index the
        // parameters of one that holds without checking again.
        if (index < 0) return false;
        float value = m_Values[size_t(index)];
        switch (condition.mode) {
            case AnimatorConditionMode::If:
                if (value == 0.f) return false;
                break;
            case AnimatorConditionMode::IfNot:
                if (value != 0.f) return false;
                break;
            case AnimatorConditionMode::Greater:
                // Written as a negation so that a NaN value fails the condition, here and for
                // Less.
                if (!(value > condition.threshold)) return false;
                break;
            case AnimatorConditionMode::Less:
                if (!(value < condition.threshold)) return false;
                break;
        }
    }
    return true;
}

void Animator::Advance(float deltaTime) {
    Bind();
    const AnimatorController* controller = m_Controller.get();
    if (!controller || m_State < 0) return;

    // List order is priority: the first transition that holds and has a known target is taken, and
    // at most one per step. Exit times are tested against the time reached in the previous step.
    for (const AnimatorStateTransition& transition : controller->m_Transitions) {
        if (!Holds(transition)) continue;
        int target = controller->FindState(transition.to);
        if (target < 0) {
            Debug::LogError(fmt::format("Animator controller '{}': no state '{}'", controller->name(), transition.to),
                            this);
            // Skipped before any trigger is reset, so a later transition can still use them.
            continue;
        }
        for (const AnimatorCondition& condition : transition.conditions) {
            int index = controller->FindParameter(condition.parameter);
            if (controller->m_Parameters[size_t(index)].type == AnimatorControllerParameterType::Trigger)
                m_Values[size_t(index)] = 0;
        }
        Enter(target);
        break;
    }

    // Read after the transitions, so a newly entered state already plays for this step's time.
    const AnimatorState& state = controller->m_States[size_t(m_State)];
    const AnimationClip* clip = state.clip.get();
    if (!clip) return;
    float length = clip->length();
    float from = m_StateTime, to = m_StateTime + deltaTime * state.speed;
    bool inclusive = std::exchange(m_Entered, false);  // a state's events at its very start are due too

    // Events whose time the clip passed this step, in time order, across a loop's end too.
    std::vector<const AnimationEvent*> due;
    // The start is normally excluded and the end included, so an event at 0.5 fires in the step
    // ending at 0.5 and not again in the next. Sorting only the newly added part keeps events of
    // an earlier loop pass ahead of later ones.
    auto collect = [&](float start, float end, bool startIncluded) {
        size_t first = due.size();
        for (const AnimationEvent& event : clip->m_Events)
            if ((event.time > start || (startIncluded && event.time >= start)) && event.time <= end)
                due.push_back(&event);
        std::stable_sort(due.begin() + std::ptrdiff_t(first), due.end(),
                         [](const AnimationEvent* a, const AnimationEvent* b) { return a->time < b->time; });
    };
    if (clip->m_Loop) {
        // With length 1, going from 0.9 to 2.25 collects 0.9 to 1, then 0 to 1, then 0 to 0.25
        // after the loop. Each wrapped pass includes its start, or events at time 0 would be lost.
        while (to >= length) {
            collect(from, length, inclusive);
            to -= length;
            from = 0;
            inclusive = true;
        }
    } else {
        // A finished clip stays at its end, holding the last pose; further steps cover an empty
        // span and do not repeat the final events.
        to = std::min(to, length);
    }
    collect(from, to, inclusive);
    m_StateTime = to;

    // Time and pose are settled before any event goes out, so receivers see this step's result.
    clip->SampleAnimation(*transform(), m_StateTime);
    Ref<Animator> self(this);
    for (const AnimationEvent* event : due) {
        // Checked before every event, because the previous receiver may have destroyed or disabled
        // this animator; the remaining events are then dropped.
        if (!self || !isActiveAndEnabled()) return;
        if (!AnimationEvents::Send(*gameObject(), event->functionName))
            Debug::LogError(
                fmt::format("AnimationEvent '{}' on '{}' has no receiver", event->functionName, gameObject()->name()),
                this);
    }
}

void AnimatorSystem::Add(Animator* animator) {
    // Keeps an animator from being listed twice, which would advance it twice per frame.
    if (std::find(m_Animators.begin(), m_Animators.end(), animator) == m_Animators.end())
        m_Animators.push_back(animator);
}

void AnimatorSystem::Remove(Animator* animator) { std::erase(m_Animators, animator); }

void AnimatorSystem::AfterUpdate() {
    // Event receivers may enable, disable or destroy animators.
    std::vector<Ref<Animator>> animators(m_Animators.begin(), m_Animators.end());
    float deltaTime = Time::deltaTime();
    // Animators added during this loop are not in the copy and wait for the next call; ones
    // destroyed or disabled meanwhile are skipped.
    for (const Ref<Animator>& animator : animators)
        if (animator && animator->isActiveAndEnabled()) animator->Advance(deltaTime);
}
