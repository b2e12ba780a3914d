#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/AnimationCurve.h"
#include "platform/core/Archive.h"
#include "platform/core/ScriptableObject.h"

class Transform;

/// A transform channel a clip can drive.
enum class AnimatedProperty {
    LocalPositionX,
    LocalPositionY,
    LocalPositionZ,
    LocalEulerAnglesX,
    LocalEulerAnglesY,
    LocalEulerAnglesZ,
    LocalScaleX,
    LocalScaleY,
    LocalScaleZ,
};
template <> struct EnumNames<AnimatedProperty> {
    static constexpr std::array<std::string_view, 9> names{
        "localPosition.x",    "localPosition.y", "localPosition.z", "localEulerAngles.x", "localEulerAngles.y",
        "localEulerAngles.z", "localScale.x",    "localScale.y",    "localScale.z"};
};

/// One channel of one object of the animated tree, over the clip's time in seconds.
struct AnimationCurveBinding {
    /// Names from the animated object down to the driven one, separated by '/'; empty for itself.
    std::string path;
    AnimatedProperty property = AnimatedProperty::LocalPositionX;
    AnimationCurve curve;
    void Visit(Archive& archive);
};

/// At `time` seconds the method `functionName` is called on the animated object's components (see
/// REGISTER_ANIMATION_EVENT).
struct AnimationEvent {
    float time = 0;
    std::string functionName;
    void Visit(Archive& archive);
};

/// Authored transform keyframes and timed events. Asset: {"type": "AnimationClip", "m_Length": 1,
/// "m_Curves": [{"path": "Arm", "property": "localEulerAngles.x", "curve": [[0, 0], [1, 90]]}],
/// "m_Events": [{"time": 0.5, "functionName": "OnPushed"}]}.
class AnimationClip : public ScriptableObject {
public:
    /// Seconds; 0 means the time of the last key or event.
    float m_Length = 0;
    bool m_Loop = false;
    std::vector<AnimationCurveBinding> m_Curves;
    std::vector<AnimationEvent> m_Events;

    void Visit(Archive& archive) override;
    /// Seconds of one play-through, never below a millisecond.
    float length() const;
    /// Poses the tree under `root` as at `time` seconds; channels whose path is missing are skipped.
    void SampleAnimation(Transform& root, float time) const;
};
