/*
 * Builds the tweens that move, turn, scale and shake a transform. Moves and scales go through
 * ValueAction with closures over the transform, while rotations and shakes have actions of their
 * own. The public functions check for null first, then start the action with the transform as
 * target. TweenSystem calls Begin once before the first Apply, and the actions rely on that order
 * for their start values.
 */
#include "platform/tween/TransformTweens.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/ValueAction.h"

namespace {

// Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3.
Vector3 Snapped(const Vector3& v) { return {std::round(v.x), std::round(v.y), std::round(v.z)}; }

// Naming the transform as target is what lets the actions keep a raw pointer to it: a tween whose
// target is gone is discarded before its action is applied.
Tween Start(std::string_view caller, Transform* transform, std::unique_ptr<TweenAction> action, float duration) {
    return Engine::Get().System<TweenSystem>().Start(caller, std::move(action), duration, transform);
}

bool Present(std::string_view caller, const Transform* transform) {
    if (!transform) Debug::LogError(std::string(caller) + ": transform is null");
    return transform != nullptr;
}

Tween Move(std::string_view caller, Transform* transform, const Vector3& endValue, float duration, bool snapping,
           bool local) {
    if (!Present(caller, transform)) return {};
    auto getter = [transform, local] { return local ? transform->localPosition() : transform->position(); };
    auto setter = [transform, local, snapping](Vector3 position) {
        // Rounds only what is written, while the tween goes on from unrounded values, so slow
        // moves still advance. The end is rounded too: 2.4 comes to rest at 2.
        if (snapping) position = Snapped(position);
        if (local)
            transform->SetLocalPosition(position);
        else
            transform->SetPosition(position);
    };
    return Start(caller, transform, std::make_unique<ValueAction<Vector3>>(getter, setter, endValue), duration);
}

// Interpolates each Euler angle on its own by its shortest turn (at most 180°), so that 350° → 10° passes
// through 0° rather than sweeping back through 180°.
class RotateAction final : public TweenAction {
public:
    RotateAction(Transform* transform, const Vector3& endEuler, bool local)
        : m_Transform(transform), m_End(endEuler), m_Local(local) {}

    void Begin() override {
        m_Start = m_Local ? m_Transform->localEulerAngles() : m_Transform->eulerAngles();
        // From 350° to 10° the change is +20°, and from 0° to 270° it is -90°. An end of 720° from
        // 0° gives no turn at all, since full turns are lost.
        m_Change = {Mathf::DeltaAngle(m_Start.x, m_End.x), Mathf::DeltaAngle(m_Start.y, m_End.y),
                    Mathf::DeltaAngle(m_Start.z, m_End.z)};
    }

    void Apply(float t, Ease ease) override {
        // The last step uses the requested angles themselves, so no rounding error from start plus
        // change remains.
        const Quaternion rotation = Quat::Euler(t >= 1 ? m_End : m_Start + m_Change * EvaluateEase(ease, t));
        if (m_Local)
            m_Transform->SetLocalRotation(rotation);
        else
            m_Transform->SetRotation(rotation);
    }

private:
    Transform* m_Transform;
    Vector3 m_End;
    Vector3 m_Start{0};
    Vector3 m_Change{0};
    bool m_Local;
};

Tween Rotate(std::string_view caller, Transform* transform, const Vector3& endValue, float duration, bool local) {
    if (!Present(caller, transform)) return {};
    return Start(caller, transform, std::make_unique<RotateAction>(transform, endValue, local), duration);
}

// The swings of a shake: offsets from the start that it visits in turn, one hop each, the last one zero.
// Each swing heads roughly back across the start from the one before, turned by up to `randomness` in the
// screen plane and out of it.
std::vector<Vector3> ShakeOffsets(float duration, float strength, int vibrato, float randomness, bool fadeOut) {
    // Ten swings per second over 0.5 s make 5 hops, fractions being cut off. The minimum of 2
    // leaves one swing out and one back, and keeps the divisor hops - 1 below from being zero.
    const int hops = std::max(2, int(float(vibrato) * duration));
    std::vector<Vector3> offsets(size_t(hops), Vec3::zero);
    float angle = Random::Range(0.0f, 360.0f);
    // Stops one short, so the last offset keeps its zero and the shake ends where it began.
    for (int i = 0; i < hops - 1; ++i) {
        // With randomness 0 each swing reverses the one before it exactly, giving a shake along a
        // straight line.
        if (i > 0) angle += 180 + Random::Range(-randomness, randomness);
        // With 5 hops the fading swings measure 1, 0.75, 0.5 and 0.25 times the strength, before
        // the final zero.
        const float size = fadeOut ? strength * float(hops - 1 - i) / float(hops - 1) : strength;
        // Turning about the up axis moves part of the sideways swing into depth; the swing's
        // length is unchanged.
        const Quaternion tilt = Quat::AngleAxis(Random::Range(-randomness, randomness), Vec3::up);
        const float radians = angle * Mathf::c_Deg2Rad;
        offsets[size_t(i)] = tilt * Vector3(std::cos(radians), std::sin(radians), 0) * size;
    }
    return offsets;
}

class ShakeAction final : public TweenAction {
public:
    enum class Kind { Position, Rotation };

    ShakeAction(Transform* transform, Kind kind, std::vector<Vector3> offsets, bool snapping)
        : m_Transform(transform), m_Kind(kind), m_Offsets(std::move(offsets)), m_Snapping(snapping) {}

    // The offsets are relative to this pose, so a delayed shake starts from wherever the transform
    // is by then. Both parts are stored, though each kind uses one.
    void Begin() override {
        m_StartPosition = m_Transform->localPosition();
        m_StartRotation = m_Transform->localRotation();
    }

    void Apply(float t, Ease ease) override {
        // The ease shapes every hop, not the shake as a whole.
        const int hops = int(m_Offsets.size());
        // With 5 hops, t = 0.5 gives progress 2.5: halfway through hop 2, from offset 1 to offset
        // 2.
        const float progress = t * float(hops);
        // At t = 1 progress equals the number of hops, one past the last index. The clamp keeps
        // the last hop, whose own progress is then 1.
        const int hop = std::clamp(int(progress), 0, hops - 1);
        const Vector3 from = hop == 0 ? Vec3::zero : m_Offsets[size_t(hop - 1)];
        const Vector3 offset =
            TweenBlend::Blend(from, m_Offsets[size_t(hop)], EvaluateEase(ease, progress - float(hop)));
        if (m_Kind == Kind::Position) {
            const Vector3 position = m_StartPosition + offset;
            // Writes start plus offset, so other changes to the local position during the shake
            // are overwritten. The final write is not snapped, as rounding would shift a start
            // that is not on whole numbers.
            m_Transform->SetLocalPosition(m_Snapping && t < 1 ? Snapped(position) : position);
        } else {
            // The offset is read as Euler degrees and applied in the start rotation's own axes.
            // The end restores the stored rotation itself, free of multiplication error.
            m_Transform->SetLocalRotation(t >= 1 ? m_StartRotation : m_StartRotation * Quat::Euler(offset));
        }
    }

private:
    Transform* m_Transform;
    Kind m_Kind;
    std::vector<Vector3> m_Offsets;
    bool m_Snapping;
    Vector3 m_StartPosition{0};
    Quaternion m_StartRotation = Quat::identity;
};

}  // namespace

Tween DOMove(Transform* transform, const Vector3& endValue, float duration, bool snapping) {
    return Move("DOMove", transform, endValue, duration, snapping, false);
}

Tween DOLocalMove(Transform* transform, const Vector3& endValue, float duration, bool snapping) {
    return Move("DOLocalMove", transform, endValue, duration, snapping, true);
}

Tween DORotate(Transform* transform, const Vector3& endValue, float duration) {
    return Rotate("DORotate", transform, endValue, duration, false);
}

Tween DOLocalRotate(Transform* transform, const Vector3& endValue, float duration) {
    return Rotate("DOLocalRotate", transform, endValue, duration, true);
}

Tween DOScale(Transform* transform, const Vector3& endValue, float duration) {
    if (!Present("DOScale", transform)) return {};
    auto getter = [transform] { return transform->localScale(); };
    auto setter = [transform](Vector3 scale) { transform->SetLocalScale(scale); };
    return Start("DOScale", transform, std::make_unique<ValueAction<Vector3>>(getter, setter, endValue), duration);
}

// The null check is left to the vector overload.
Tween DOScale(Transform* transform, float endValue, float duration) {
    return DOScale(transform, Vector3(endValue), duration);
}

Tween DOShakePosition(Transform* transform, float duration, float strength, int vibrato, float randomness,
                      bool snapping, bool fadeOut) {
    if (!Present("DOShakePosition", transform)) return {};
    // Drawn after the null check, so a null transform takes nothing from the shared random
    // sequence.
    auto offsets = ShakeOffsets(duration, strength, vibrato, randomness, fadeOut);
    return Start("DOShakePosition", transform,
                 std::make_unique<ShakeAction>(transform, ShakeAction::Kind::Position, std::move(offsets), snapping),
                 duration);
}

Tween DOShakeRotation(Transform* transform, float duration, float strength, int vibrato, float randomness,
                      bool fadeOut) {
    if (!Present("DOShakeRotation", transform)) return {};
    auto offsets = ShakeOffsets(duration, strength, vibrato, randomness, fadeOut);
    return Start("DOShakeRotation", transform,
                 std::make_unique<ShakeAction>(transform, ShakeAction::Kind::Rotation, std::move(offsets), false),
                 duration);
}

// A null transform kills nothing and returns 0. With complete, a shake is put back at its start;
// without, it stays in mid-swing.
int DOKill(Transform* transform, bool complete) {
    return Engine::Get().System<TweenSystem>().Kill(transform, complete);
}
