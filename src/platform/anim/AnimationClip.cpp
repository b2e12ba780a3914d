/*
 * Works out how long a clip of keyframed transform channels lasts and poses an object tree at a
 * given moment. Sampling gathers the channels into one vector per target and property, then writes
 * those vectors in a second pass. It keeps no state in the clip, so the caller must track the
 * time.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>

#include "platform/core/Transform.h"

REGISTER_ASSET(AnimationClip)

void AnimationCurveBinding::Visit(Archive& archive) {
    archive.Field("path", path);
    archive.Field("property", property);
    archive.Field("curve", curve);
}

void AnimationEvent::Visit(Archive& archive) {
    archive.Field("time", time);
    archive.Field("functionName", functionName);
}

void AnimationClip::Visit(Archive& archive) {
    archive.Field("m_Length", m_Length);
    archive.Field("m_Loop", m_Loop);
    archive.Field("m_Curves", m_Curves);
    archive.Field("m_Events", m_Events);
}

float AnimationClip::length() const {
    // A positive m_Length wins even if keys lie beyond it. Otherwise curves ending at 1 and 1.5
    // with an event at 2 give 2.
    float longest = m_Length;
    if (longest <= 0.f) {
        for (const AnimationCurveBinding& binding : m_Curves)
            if (binding.curve.length() > 0) longest = std::max(longest, binding.curve.keys().back().time);
        for (const AnimationEvent& event : m_Events) longest = std::max(longest, event.time);
    }
    // The floor keeps the length positive for an empty clip; the loop in Animator::Advance
    // subtracts it repeatedly and would not end with zero.
    return std::max(longest, 1e-3f);
}

void AnimationClip::SampleAnimation(Transform& root, float time) const {
    // Channels of one object and one property are written together, so that an animated X does not
    // disturb an authored Y.
    struct Pose {
        Transform* target;
        int group;
        Vector3 value;
    };
    std::vector<Pose> poses;
    for (const AnimationCurveBinding& binding : m_Curves) {
        Transform* target = binding.path.empty() ? &root : root.Find(binding.path);
        if (!target) continue;
        // Relies on the enum's order, three axes per property: LocalEulerAnglesY is 4, so 4 / 3 =
        // 1 selects the angles and 4 % 3 = 1 the Y axis.
        int group = int(binding.property) / 3, axis = int(binding.property) % 3;
        auto pose = std::find_if(poses.begin(), poses.end(),
                                 [&](const Pose& p) { return p.target == target && p.group == group; });
        if (pose == poses.end()) {
            Vector3 current = group == 0   ? target->localPosition()
                              : group == 1 ? target->localEulerAngles()
                                           : target->localScale();
            poses.push_back({target, group, current});
            // push_back may move the storage, so the iterator has to be taken again.
            pose = poses.end() - 1;
        }
        // If two bindings drive the same channel, the later one wins.
        pose->value[axis] = binding.curve.Evaluate(time);
    }
    for (const Pose& pose : poses) {
        if (pose.group == 0)
            pose.target->SetLocalPosition(pose.value);
        else if (pose.group == 1)
            pose.target->SetLocalEulerAngles(pose.value);
        else
            pose.target->SetLocalScale(pose.value);
    }
}
