#pragma once
#include <array>

#include "framework/structure/SingletonMB.h"
#include "platform/tween/Tween.h"

/// The race camera rig.
class MainCamera : public SingletonMB<MainCamera> {
public:
    /// The object that shakes.
    Ref<Transform> m_ShakePivot;

    /// Shakes the pivot for duration seconds, replacing (and first completing) a running shake; with
    /// vibrate, a continuous haptic of the same length plays as well.
    void ShakeScreen(float duration, bool vibrate);

    void Visit(Archive& archive) override;

private:
    /// The running position shake and rotation shake.
    std::array<Tween, 2> m_ShakeTweens;
};
