#pragma once
#include "platform/core/Component.h"
#include "platform/math/Types.h"

class Archive;
class LegStepper;

/// One leg of a LegStepper (which lives on this object or a parent): where its foot rests relative to
/// the body, and where the foot is now. The stepper moves the foot; this component only holds it.
class LegStep final : public Component {
public:
    /// The comfortable foot position in the body's space (rotation and position, not scale).
    Vector3 restPoint() const { return m_RestPoint; }
    void SetRestPoint(const Vector3& restPoint) { m_RestPoint = restPoint; }

    /// Puts the foot at the rest point of a body standing at this pose; the stepper plants it on the
    /// floor at its next step, without an arc.
    void Reset(const Vector3& position, const Quaternion& rotation);

    /// World position of the foot.
    Vector3 footPosition() const { return m_Foot; }
    /// Standing on a floor (not stepping, not dangling).
    bool isGrounded() const { return m_State == State::Planted; }
    /// In the middle of a step's arc.
    bool isStepping() const { return m_State == State::Stepping; }
    /// The stepper that moves this leg, or null.
    LegStepper* stepper() const;

    void OnEnable() override;
    void OnDisable() override;
    void Visit(Archive& archive) override;

private:
    friend class LegStepper;
    enum class State { Unplaced, Planted, Stepping, Dangling };

    Vector3 m_RestPoint{0, -1, 0.8f};

    State m_State = State::Unplaced;
    Vector3 m_Foot{0, 0, 0};
    Vector3 m_StepFrom{0, 0, 0};
    Vector3 m_StepTo{0, 0, 0};
    float m_StepProgress = 0;
    float m_StepTime = 0;
};
