#pragma once
#include "platform/core/ScriptableObject.h"

/// How a falling racer glides under its parachute.
class GlideProfileData : public ScriptableObject {
public:
    /// Upward acceleration (m/s²) on a gliding racer, on top of m_GravityAddition.
    float m_Force = 7;
    /// Upward acceleration (m/s²) on every falling racer while this profile is in use, gliding or not.
    float m_GravityAddition = 0;
    /// The lowest vertical speed (m/s) of a gliding racer.
    float m_MinimumVelocity = -25;

    void Visit(Archive& archive) override;
};
