#pragma once
#include "platform/core/Archive.h"
#include "platform/core/Component.h"

/// A drawbridge that starts raised and swings down about its local x axis; every further call speeds it up,
/// so that racers (or lanes) reaching it together lower it faster.
class CoopBridge : public Component {
public:
    /// Lowering speed at the start, degrees per second.
    float m_BaseSpeed = 1;
    /// Speed each further call adds, degrees per second.
    float m_SpeedIncrement = 3;

    /// Starts lowering on the first call; counts every call.
    void LowerBridge();
    /// Counts a call without starting the lowering.
    void IncrementSpeedStep();

    float currentSpeed() const { return m_CurrentSpeed; }

    void Visit(Archive& archive) override;

private:
    Coroutine LoweringRoutine();

    float m_CurrentSpeed = 0;
    bool m_IsLoweringBridge = false;
    bool m_FirstIncrementStepFlag = false;
};
