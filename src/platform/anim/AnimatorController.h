#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/core/Archive.h"
#include "platform/core/Object.h"
#include "platform/core/ScriptableObject.h"

enum class AnimatorControllerParameterType { Trigger, Bool, Float };
template <> struct EnumNames<AnimatorControllerParameterType> {
    static constexpr std::array<std::string_view, 3> names{"Trigger", "Bool", "Float"};
};

/// A named input of the controller, set from code.
struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Trigger;
    /// Starting value: 0 / 1 for booleans.
    float defaultValue = 0;
    void Visit(Archive& archive);
};

/// If: a trigger is set or a boolean true; IfNot: a boolean false; Greater / Less: a float against the threshold.
enum class AnimatorConditionMode { If, IfNot, Greater, Less };
template <> struct EnumNames<AnimatorConditionMode> {
    static constexpr std::array<std::string_view, 4> names{"If", "IfNot", "Greater", "Less"};
};

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
    void Visit(Archive& archive);
};

/// A move from one state (or from any, when `from` is empty) to another, taken at once when every
/// condition holds (and, with an exit time, once the state has played that fraction of its clip).
/// The triggers it tests are used up.
struct AnimatorStateTransition {
    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    /// Fraction of the source clip, 1 = its end.
    float exitTime = 1;
    void Visit(Archive& archive);
};

/// A clip played at a speed.
struct AnimatorState {
    std::string name;
    Ref<AnimationClip> clip;
    float speed = 1;
    void Visit(Archive& archive);
};

/// States, parameters and transitions shared by every Animator that uses it. Asset type
/// "AnimatorController"; states name their clip by resource path.
class AnimatorController : public ScriptableObject {
public:
    std::vector<AnimatorControllerParameter> m_Parameters;
    std::vector<AnimatorState> m_States;
    /// Where every Animator starts; the first state when empty.
    std::string m_DefaultState;
    std::vector<AnimatorStateTransition> m_Transitions;

    void Visit(Archive& archive) override;
    /// Index of the state, or −1.
    int FindState(std::string_view name) const;
    /// Index of the parameter, or −1.
    int FindParameter(std::string_view name) const;
};
