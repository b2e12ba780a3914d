#include "game/presentation/MainCamera.h"

#include "platform/core/Archive.h"
#include "platform/core/Transform.h"
#include "platform/haptics/Haptics.h"
#include "platform/tween/TransformTweens.h"

void MainCamera::Visit(Archive& archive) { archive.Field("m_ShakePivot", m_ShakePivot); }

void MainCamera::ShakeScreen(float duration, bool vibrate) {
    for (Tween& shake : m_ShakeTweens) shake.Kill(true);
    m_ShakeTweens[0] = DOShakePosition(m_ShakePivot, duration, 0.15f, 11, 35, false, false);
    m_ShakeTweens[1] = DOShakeRotation(m_ShakePivot, duration, 0.3f, 11, 35, false);
    if (vibrate) {
        Haptics::Stop();
        Haptics::PlayContinuous(0.2f, 0.25f, duration, HapticType::LightImpact);
    }
}

REGISTER_COMPONENT(MainCamera)
