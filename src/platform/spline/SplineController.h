#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/spline/Spline.h"

class Archive;

/// Moves its own transform along a spline, in fixed steps, at a speed in world units per second
/// measured along the curve. It stops on reaching either end (relative position 0 or 1). Unless it
/// ignores the spline's direction it also turns the transform to face along the curve, with the
/// spline object's up as up.
class SplineController final : public Component {
public:
    /// The spline followed; may be none (the follower then holds still).
    Spline* spline() const { return m_Spline.get(); }
    /// Hands over a spline (or none) without moving the transform; the relative position is kept.
    void SetSpline(Spline* spline) { m_Spline = spline; }

    /// World units per second along the curve; negative runs towards the start.
    float speed() const { return m_Speed; }
    void SetSpeed(float speed) { m_Speed = speed; }

    /// Where the follower is: 0 at the spline's first point, 1 at its last, by arc length.
    float relativePosition() const { return m_RelativePosition; }
    /// Clamped to 0…1; takes effect on the transform at the next step while playing.
    void SetRelativePosition(float relativePosition);

    /// When true only the position follows the spline; the transform's rotation is left alone.
    bool ignoreDirection() const { return m_IgnoreDirection; }
    void SetIgnoreDirection(bool ignore) { m_IgnoreDirection = ignore; }

    /// Starts (or resumes) moving from the current relative position.
    void Play() { m_Playing = true; }
    /// Stops moving; the transform stays where it is.
    void Stop() { m_Playing = false; }
    /// Moving: played, not stopped and not yet at the end it runs to.
    bool isPlaying() const { return m_Playing; }

    void Start() override;
    void FixedUpdate() override;
    void Visit(Archive& archive) override;

private:
    void Place();

    Ref<Spline> m_Spline;
    float m_Speed = 0;
    float m_RelativePosition = 0;
    bool m_IgnoreDirection = false;
    bool m_PlayOnStart = false;
    bool m_Playing = false;
};
