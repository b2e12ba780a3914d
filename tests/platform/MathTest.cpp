/*
 * Pins down the numeric behaviour of the scalar, vector, quaternion and box helpers with
 * GoogleTest. Most tests build a table of inputs and expected results and check the rows in one
 * loop, attaching a label or the inputs to a failure so the row can be found. The smoothing tests
 * instead simulate many frames and carry position and velocity from one to the next. No state
 * passes between tests, so they can run in any order. Quaternion results are compared as rotations
 * or by what they do to a vector, since q and −q have different components but turn things alike.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/math/Bounds.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec.h"

namespace {

// The tolerance is absolute and applies to each component separately. The default suits values
// around unit size; results gathered over many frames pass a wider one. The checks are non-fatal,
// so one failure still reports the other components.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Two quaternions describe the same rotation when the turn between them is (nearly) zero, whatever their signs.
void ExpectSameRotation(const Quaternion& actual, const Quaternion& expected, float toleranceDegrees = 0.01f) {
    // A NaN angle fails too, because NaN compares false with everything. The check relies on
    // Quat::Angle resolving turns of about 0.01°, which AngleIsThatOfTheTurnBetween tests
    // separately.
    EXPECT_LT(Quat::Angle(actual, expected), toleranceDegrees);
}

// Pins the edge cases callers lean on: clamping, negative input, exact multiples of a range and
// angles that cross 0.
TEST(Mathf, ScalarHelpersTable) {
    struct Case {
        const char* what;
        float actual;
        float expected;
    };
    // The calls run while the table is being built, before the first check. The SmoothStep row
    // works out as 3·0.0625 − 2·0.015625 = 0.15625, times 10. LerpAngle gives 360 and not 0,
    // because it adds half of the 20° difference to 350 without wrapping. MoveTowardsAngle with a
    // step of 30 exceeds those 20° and returns the target as it was passed, 10 and not 370.
    const Case cases[] = {
        {"Lerp clamps t above 1", Mathf::Lerp(0.0f, 10.0f, 1.5f), 10.0f},
        {"Lerp clamps t below 0", Mathf::Lerp(0.0f, 10.0f, -1.0f), 0.0f},
        {"LerpUnclamped extrapolates", Mathf::LerpUnclamped(0.0f, 10.0f, 1.5f), 15.0f},
        {"InverseLerp of equal ends is 0", Mathf::InverseLerp(5.0f, 5.0f, 3.0f), 0.0f},
        {"InverseLerp clamps", Mathf::InverseLerp(0.0f, 10.0f, -5.0f), 0.0f},
        {"InverseLerp on a falling range", Mathf::InverseLerp(10.0f, 0.0f, 2.5f), 0.75f},
        {"SmoothStep eases: 3t² − 2t³ at t = 0.25", Mathf::SmoothStep(0.0f, 10.0f, 0.25f), 1.5625f},
        {"SmoothStep clamps t", Mathf::SmoothStep(0.0f, 10.0f, 2.0f), 10.0f},
        {"MoveTowards steps by maxDelta", Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f},
        {"MoveTowards does not overshoot", Mathf::MoveTowards(9.0f, 10.0f, 3.0f), 10.0f},
        {"MoveTowards downwards", Mathf::MoveTowards(0.0f, -10.0f, 3.0f), -3.0f},
        {"Sign of zero is 1", Mathf::Sign(0.0f), 1.0f},
        {"Sign of a negative", Mathf::Sign(-0.001f), -1.0f},
        {"Repeat wraps", Mathf::Repeat(7.0f, 3.0f), 1.0f},
        {"Repeat at the length is 0", Mathf::Repeat(3.0f, 3.0f), 0.0f},
        {"Repeat of a negative wraps from the top", Mathf::Repeat(-1.0f, 3.0f), 2.0f},
        {"Repeat of a negative multiple is 0", Mathf::Repeat(-3.0f, 3.0f), 0.0f},
        {"PositiveModulo wraps past the count", float(Mathf::PositiveModulo(7, 5)), 2.0f},
        {"PositiveModulo of −1 is the last", float(Mathf::PositiveModulo(-1, 5)), 4.0f},
        {"PositiveModulo of a negative multiple is 0", float(Mathf::PositiveModulo(-10, 5)), 0.0f},
        {"PingPong rises", Mathf::PingPong(1.5f, 2.0f), 1.5f},
        {"PingPong falls back", Mathf::PingPong(3.0f, 2.0f), 1.0f},
        {"PingPong at a full period is 0", Mathf::PingPong(4.0f, 2.0f), 0.0f},
        {"PingPong of a negative mirrors", Mathf::PingPong(-1.0f, 2.0f), 1.0f},
        {"PingPong of a negative past the length", Mathf::PingPong(-3.0f, 2.0f), 1.0f},
        {"DeltaAngle across 0", Mathf::DeltaAngle(350.0f, 10.0f), 20.0f},
        {"DeltaAngle backwards across 0", Mathf::DeltaAngle(10.0f, 350.0f), -20.0f},
        {"DeltaAngle of a half turn is +180", Mathf::DeltaAngle(0.0f, 180.0f), 180.0f},
        {"DeltaAngle ignores whole turns", Mathf::DeltaAngle(720.0f, 90.0f), 90.0f},
        {"LerpAngle goes the short way", Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f},
        {"MoveTowardsAngle goes the short way", Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f},
        {"MoveTowardsAngle lands on the target", Mathf::MoveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f},
    };
    // Floats near 360 are about 3e-5 apart, wider than this tolerance, so the rows expecting 355
    // and 360 demand the exact value.
    for (const Case& c : cases) EXPECT_NEAR(c.actual, c.expected, 1e-5f) << c.what;
}

// A tie goes to the even neighbour: 0.5 gives 0 and 1.5 gives 2, while 2.5 also gives 2. Adding
// 0.5 and taking the floor would turn 2.5 into 3. Values off the tie, such as 2.49 and 2.51, go to
// the nearest integer.
TEST(Mathf, RoundToIntSendsHalvesToEven) {
    struct Case {
        float value;
        int expected;
    };
    const Case cases[] = {
        {0.5f, 0},   {1.5f, 2},  {2.5f, 2},  {3.5f, 4},    {-0.5f, 0}, {-1.5f, -2},      {-2.5f, -2},
        {-3.5f, -4}, {2.49f, 2}, {2.51f, 3}, {-2.51f, -3}, {-0.4f, 0}, {1e7f, 10000000},
    };
    for (const Case& c : cases) EXPECT_EQ(Mathf::RoundToInt(c.value), c.expected) << c.value;

    EXPECT_EQ(Mathf::CeilToInt(-1.5f), -1);
    // A plain cast to int cuts towards zero and would give -1 here, so this negative input tells a
    // real floor from a truncation.
    EXPECT_EQ(Mathf::FloorToInt(-1.5f), -2);
}

// The tolerance has two parts: a tiny absolute floor that matters next to zero, and a share of the
// larger magnitude everywhere else.
TEST(Mathf, ApproximatelyScalesWithMagnitude) {
    struct Case {
        float a;
        float b;
        bool expected;
    };
    // Near zero 7 epsilons still match and 8 do not, which fixes the floor and shows that the
    // comparison is strict. At 1e6 a gap of 0.5 is a relative 5e-7 and matches, whereas 2.0 is
    // 2e-6 and does not. The same relative gap of 5e-7 matches at 1 and at -1e30.
    const Case cases[] = {
        {0.0f, Mathf::c_Epsilon, true},
        {0.0f, 7.0f * Mathf::c_Epsilon, true},
        {0.0f, 8.0f * Mathf::c_Epsilon, false},
        {0.0f, 1e-30f, false},
        {0.1f + 0.2f, 0.3f, true},
        {1.0f, 1.0000005f, true},
        {1.0f, 1.00001f, false},
        {1e6f, 1e6f + 0.5f, true},
        {1e6f, 1e6f + 2.0f, false},
        {-1e30f, -1.0000005e30f, true},
        {-1.0f, 1.0f, false},
    };
    for (const Case& c : cases) EXPECT_EQ(Mathf::Approximately(c.a, c.b), c.expected) << c.a << " vs " << c.b;
}

// Each row is simulated frame by frame, checking the step size and the side of the target on the
// way and the resting state at the end.
TEST(Mathf, SmoothDampSettlesWithinTheSpeedLimit) {
    struct Case {
        const char* what;
        float start;
        float target;
        float smoothTime;
        float maxSpeed;
        float deltaTime;
    };
    const Case cases[] = {
        {"no speed limit", 0.0f, 10.0f, 0.3f, Mathf::c_Infinity, 1.0f / 60.0f},
        {"downwards", 5.0f, -5.0f, 0.5f, Mathf::c_Infinity, 1.0f / 60.0f},
        {"speed limited", 0.0f, 10.0f, 0.3f, 2.0f, 1.0f / 60.0f},
        {"a frame far longer than the smooth time", 0.0f, 10.0f, 0.1f, Mathf::c_Infinity, 1.0f},
    };
    for (const Case& c : cases) {
        float value = c.start;
        // Lives outside the frame loop because it is the state of the motion between calls;
        // resetting it each frame would restart the movement from rest.
        float velocity = 0.0f;
        // At 1/60 s a frame this is 20 seconds. The speed-limited row needs at least 5 of them to
        // cover 10 units at 2 per second, so it has time left to settle.
        for (int frame = 0; frame < 1200; ++frame) {
            const float next = Mathf::SmoothDamp(value, c.target, velocity, c.smoothTime, c.maxSpeed, c.deltaTime);
            // For the limited row a step may be at most 2/60, about 0.033, plus 0.1% for rounding.
            // Where the limit is infinite the bound is infinite as well, so there the check
            // rejects nothing but NaN.
            EXPECT_LE(std::fabs(next - value), c.maxSpeed * c.deltaTime * 1.001f) << c.what;
            // Approaching never passes the target.
            EXPECT_GE((c.target - next) * (c.target - c.start), 0.0f) << c.what << " overshot at frame " << frame;
            // The product checked above is negative only when the remaining distance points
            // against the original one, so one test serves rising and falling rows, and landing
            // exactly on the target passes with 0.
            value = next;
        }
        EXPECT_NEAR(value, c.target, 1e-3f) << c.what;
        // The leftover velocity must fade too, or the next call would carry the value off the
        // target again.
        EXPECT_NEAR(velocity, 0.0f, 1e-3f) << c.what;
    }
}

TEST(Vec3, SmoothDampLimitsTheSpeedAlongThePath) {
    // A diagonal move: a per-component limit would let it go √3 times too fast.
    const Vector3 target(10.0f, 10.0f, 10.0f);
    const float maxSpeed = 3.0f;
    const float dt = 1.0f / 60.0f;
    Vector3 position = Vec3::zero;
    Vector3 velocity = Vec3::zero;
    // The highest speed seen, measured from the distance really covered in a frame and not from
    // the velocity the function reports.
    float fastest = 0.0f;
    for (int frame = 0; frame < 1200; ++frame) {
        const Vector3 next = Vec3::SmoothDamp(position, target, velocity, 0.3f, maxSpeed, dt);
        fastest = std::max(fastest, Vec3::Distance(next, position) / dt);
        position = next;
    }
    EXPECT_LE(fastest, maxSpeed * 1.001f);
    // The lower bound shows that the limit was actually reached. Without it a movement that is too
    // slow everywhere would pass the check above.
    EXPECT_GT(fastest, maxSpeed * 0.9f);
    ExpectNear(position, target, 1e-3f);
    EXPECT_LT(Vec3::Magnitude(velocity), 1e-3f);
}

// Covers the unsigned angle first, then checks the signed one against rotations of known size.
TEST(Vec3, AnglesAndSigns) {
    EXPECT_NEAR(Vec3::Angle(Vec3::right, Vec3::forward), 90.0f, 1e-4f);
    EXPECT_NEAR(Vec3::Angle(Vec3::forward, Vec3::back), 180.0f, 1e-4f);
    // A zero vector has no direction, so the answer is defined as exactly 0 where a division by
    // its length would give NaN.
    EXPECT_EQ(Vec3::Angle(Vec3::zero, Vec3::forward), 0.0f);
    // Small angles keep their precision instead of collapsing to 0.
    EXPECT_NEAR(Vec3::Angle(Vec3::forward, Vector3(0.0f, std::sin(0.001f), std::cos(0.001f))),
                0.001f * Mathf::c_Rad2Deg, 1e-5f);

    // The sign agrees with the direction AngleAxis turns about the same axis.
    const float angles[] = {-170.0f, -90.0f, -30.0f, 0.5f, 30.0f, 90.0f, 170.0f};
    // The last axis is not of unit length, so AngleAxis and SignedAngle both have to cope with an
    // unnormalized axis.
    const Vector3 axes[] = {Vec3::up, Vec3::down, Vec3::right, Vector3(1.0f, 2.0f, -0.5f)};
    for (const Vector3& axis : axes) {
        // The cross product gives a start vector perpendicular to the axis. That is needed because
        // the angle between a vector and its turned copy equals the angle of the turn only when
        // the vector has no part along the axis. The helper vector is parallel to none of the
        // axes, so the product is not zero.
        const Vector3 from = Vec3::Normalized(Vec3::Cross(axis, Vector3(0.3f, -0.2f, 1.0f)));
        for (float angle : angles) {
            const Vector3 to = Quat::AngleAxis(angle, axis) * from;
            EXPECT_NEAR(Vec3::SignedAngle(from, to, axis), angle, 1e-3f) << angle;
        }
    }
    // Fixes the absolute sign. If AngleAxis and SignedAngle were both mirrored, the loop above
    // would still agree with itself.
    EXPECT_NEAR(Vec3::SignedAngle(Vec3::forward, Vec3::right, Vec3::up), 90.0f, 1e-4f);
}

// Normals of any length, and zero ones, must give finite and correct results for the projections.
TEST(Vec3, ReflectAndProjectTable) {
    struct Case {
        const char* what;
        Vector3 actual;
        Vector3 expected;
    };
    // Projecting (3, 4, 0) onto (0, 2, 0) takes the dot product 8, divides it by the squared
    // length 4 and scales the normal by 2, giving (0, 4, 0). Skipping the division would give (0,
    // 16, 0). With a zero normal the projection is zero, so ProjectOnPlane hands back its input
    // unchanged.
    const Case cases[] = {
        {"a ball bouncing off the floor", Vec3::Reflect(Vector3(1.0f, -1.0f, 0.0f), Vec3::up),
         Vector3(1.0f, 1.0f, 0.0f)},
        {"head-on into a wall", Vec3::Reflect(Vec3::forward, Vec3::back), Vec3::back},
        {"grazing a plane is unchanged", Vec3::Reflect(Vec3::right, Vec3::up), Vec3::right},
        {"Project onto a longer normal", Vec3::Project(Vector3(3.0f, 4.0f, 0.0f), Vector3(0.0f, 2.0f, 0.0f)),
         Vector3(0.0f, 4.0f, 0.0f)},
        {"ProjectOnPlane with a longer normal",
         Vec3::ProjectOnPlane(Vector3(3.0f, 4.0f, 0.0f), Vector3(0.0f, 2.0f, 0.0f)), Vector3(3.0f, 0.0f, 0.0f)},
        {"Project onto a zero normal", Vec3::Project(Vec3::one, Vec3::zero), Vec3::zero},
        {"ProjectOnPlane of a zero normal", Vec3::ProjectOnPlane(Vec3::one, Vec3::zero), Vec3::one},
        {"Normalized of a tiny vector", Vec3::Normalized(Vector3(1e-6f, 0.0f, 0.0f)), Vec3::zero},
        {"ClampMagnitude keeps direction", Vec3::ClampMagnitude(Vector3(0.0f, 3.0f, 4.0f), 1.0f),
         Vector3(0.0f, 0.6f, 0.8f)},
        {"MoveTowards does not overshoot", Vec3::MoveTowards(Vec3::zero, Vec3::forward, 5.0f), Vec3::forward},
        {"MoveTowards steps by the distance", Vec3::MoveTowards(Vec3::zero, Vector3(0.0f, 3.0f, 4.0f), 1.0f),
         Vector3(0.0f, 0.6f, 0.8f)},
    };
    for (const Case& c : cases) {
        // A failure inside ExpectNear points at the helper, so the trace is what names the row.
        SCOPED_TRACE(c.what);
        ExpectNear(c.actual, c.expected);
    }
}

// The first three rows fix the direction of each single turn, and the last two fix the order: roll
// about z, then pitch about x, then yaw about y.
TEST(Quat, EulerAxesFollowTheEngineConvention) {
    struct Case {
        const char* what;
        Vector3 euler;
        Vector3 input;
        Vector3 expected;
    };
    const Case cases[] = {
        {"yaw turns forward to the right", {0.0f, 90.0f, 0.0f}, Vec3::forward, Vec3::right},
        {"positive pitch looks down", {90.0f, 0.0f, 0.0f}, Vec3::forward, Vec3::down},
        {"roll turns right to up", {0.0f, 0.0f, 90.0f}, Vec3::right, Vec3::up},
        // Had pitch come first, right would stay right and then roll to up.
        {"roll applies before pitch", {90.0f, 0.0f, 90.0f}, Vec3::right, Vec3::forward},
        // Had yaw come first, up would stay up and then pitch to forward.
        {"pitch applies before yaw", {90.0f, 90.0f, 0.0f}, Vec3::up, Vec3::right},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectNear(Quat::Euler(c.euler) * c.input, c.expected);
    }
}

// Goes from angles to a quaternion and back. The triple may differ from the input, but it must
// describe the same rotation.
TEST(Quat, ToEulerInvertsEuler) {
    struct Case {
        Vector3 euler;
        // At x = ±90° only yaw ∓ roll is defined, so only the rotation can be compared. Near the pole a float
        // quaternion pins yaw and roll only to about 0.002°, hence the tolerance below.
        bool anglesUnique;
    };
    // A pitch of 135° lies beyond the pole, and (45, 190, 200) is the same rotation as (135, 10,
    // 20), hence its false. The row (90, 30, 0) is true although it sits on the pole: there
    // ToEuler has to put the whole turn into yaw and leave roll at 0.
    const Case cases[] = {
        {{0.0f, 0.0f, 0.0f}, true},      {{10.0f, 20.0f, 30.0f}, true},   {{-10.0f, -20.0f, -30.0f}, true},
        {{45.0f, 135.0f, 225.0f}, true}, {{80.0f, 181.0f, 359.0f}, true}, {{89.9f, 30.0f, 40.0f}, true},
        {{-89.9f, 30.0f, 40.0f}, true},  {{0.0f, 720.0f, -360.0f}, true}, {{90.0f, 30.0f, 0.0f}, true},
        {{90.0f, 30.0f, 40.0f}, false},  {{-90.0f, 10.0f, 20.0f}, false}, {{270.0f, 0.0f, 50.0f}, false},
        {{135.0f, 10.0f, 20.0f}, false},
    };
    for (const Case& c : cases) {
        const Quaternion q = Quat::Euler(c.euler);
        const Vector3 back = Quat::ToEuler(q);
        SCOPED_TRACE(testing::Message() << c.euler.x << ", " << c.euler.y << ", " << c.euler.z << " -> " << back.x
                                        << ", " << back.y << ", " << back.z);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(back[axis], 0.0f);
            // The upper end is excluded. A tiny negative angle plus 360 rounds to 360 in float, so
            // it has to be wrapped once more to 0.
            EXPECT_LT(back[axis], 360.0f);
            if (c.anglesUnique) {
                // Compared through DeltaAngle because the results lie in 0 to 360 while the inputs
                // need not: -10 comes back as 350, and 720 as 0.
                EXPECT_NEAR(Mathf::DeltaAngle(back[axis], c.euler[axis]), 0.0f, 0.01f);
            }
        }
        ExpectSameRotation(Quat::Euler(back), q);
    }
}

// The forward direction must be met exactly, while the up vector is just a hint that settles the
// roll.
TEST(Quat, LookRotationAimsForwardAndKeepsUpright) {
    struct Case {
        Vector3 forward;
        Vector3 up;
    };
    // Several directions are not of unit length and several up vectors are not perpendicular to
    // forward, so both must be normalized and straightened inside.
    const Case cases[] = {
        {Vec3::forward, Vec3::up},
        {Vec3::right, Vec3::up},
        {Vec3::back, Vec3::up},
        {Vector3(1.0f, 1.0f, 0.0f), Vec3::up},
        {Vector3(0.0f, -2.0f, 5.0f), Vec3::up},
        {Vec3::forward, Vector3(1.0f, 1.0f, 0.0f)},
        {Vector3(3.0f, 0.0f, 4.0f), Vector3(0.0f, 1.0f, 1.0f)},
    };
    for (const Case& c : cases) {
        const Quaternion q = Quat::LookRotation(c.forward, c.up);
        const Vector3 up = q * Vec3::up;
        ExpectNear(q * Vec3::forward, Vec3::Normalized(c.forward));
        // The rotated up lies in the plane of forward and the wanted up, on the wanted side.
        EXPECT_NEAR(Vec3::Dot(up, Vec3::Cross(c.forward, c.up)), 0.0f, 1e-5f);
        // Coplanarity alone would also accept the upside-down solution; the positive dot product
        // rules it out.
        EXPECT_GT(Vec3::Dot(up, c.up), 0.0f);
    }

    ExpectSameRotation(Quat::LookRotation(Vec3::right), Quat::Euler(0.0f, 90.0f, 0.0f));
    // With no direction to look in, the result is no rotation at all.
    ExpectSameRotation(Quat::LookRotation(Vec3::zero), Quat::identity);
    // Looking straight up or down: a pure pitch, no roll.
    ExpectSameRotation(Quat::LookRotation(Vec3::up), Quat::Euler(-90.0f, 0.0f, 0.0f));
    // Here forward is parallel to the default up, so their cross product is zero and cannot supply
    // a sideways axis. The length of 3 makes sure this case is recognized for vectors that are not
    // normalized.
    ExpectSameRotation(Quat::LookRotation(Vector3(0.0f, -3.0f, 0.0f)), Quat::Euler(90.0f, 0.0f, 0.0f));
}

// Covers clamped and unclamped factors, the choice between the two ways round, and a turn limited
// in degrees.
TEST(Quat, InterpolationTakesTheShortWay) {
    const Quaternion yaw90 = Quat::Euler(0.0f, 90.0f, 0.0f);
    ExpectSameRotation(Quat::Slerp(Quat::identity, yaw90, 0.5f), Quat::Euler(0.0f, 45.0f, 0.0f));
    ExpectSameRotation(Quat::Slerp(Quat::identity, yaw90, 2.0f), yaw90);
    // Unclamped, a factor of 2 continues past the 90° target to 180°, where Slerp above stops at
    // the target.
    ExpectSameRotation(Quat::SlerpUnclamped(Quat::identity, yaw90, 2.0f), Quat::Euler(0.0f, 180.0f, 0.0f));
    ExpectSameRotation(Quat::Lerp(Quat::identity, yaw90, 2.0f), yaw90);

    // 10° and 350° are 20° apart through 0, and −q is the same rotation as q.
    const Quaternion a = Quat::Euler(0.0f, 10.0f, 0.0f);
    const Quaternion b = Quat::Euler(0.0f, 350.0f, 0.0f);
    // One of b and −b has a negative dot product with a, so whichever sign Euler returns, the loop
    // covers the case in which an end must be negated first. Without that the midpoint would be a
    // yaw of 180° and not 0.
    for (const Quaternion& to : {b, -b}) {
        ExpectSameRotation(Quat::Slerp(a, to, 0.5f), Quat::identity);
        ExpectSameRotation(Quat::Lerp(a, to, 0.5f), Quat::identity);
    }

    ExpectSameRotation(Quat::RotateTowards(Quat::identity, yaw90, 30.0f), Quat::Euler(0.0f, 30.0f, 0.0f));
    // A limit of 120° is more than the 90° left, so the turn ends on the target and does not run
    // past it.
    ExpectSameRotation(Quat::RotateTowards(Quat::identity, yaw90, 120.0f), yaw90);
}

// The angle lies between 0 and 180°, whichever signs the two quaternions have.
TEST(Quat, AngleIsThatOfTheTurnBetween) {
    EXPECT_NEAR(Quat::Angle(Quat::identity, Quat::Euler(0.0f, 90.0f, 0.0f)), 90.0f, 1e-3f);
    EXPECT_NEAR(Quat::Angle(Quat::Euler(0.0f, 10.0f, 0.0f), Quat::Euler(0.0f, 350.0f, 0.0f)), 20.0f, 1e-3f);
    EXPECT_NEAR(Quat::Angle(Quat::identity, Quat::Euler(0.0f, 180.0f, 0.0f)), 180.0f, 1e-3f);
    const Quaternion q = Quat::Euler(10.0f, 20.0f, 30.0f);
    EXPECT_NEAR(Quat::Angle(q, -q), 0.0f, 1e-3f);
    // The cosine of half this angle differs from 1 by about 4e-9, which a float cannot hold, so an
    // arccosine of the dot product would return 0 and fail.
    EXPECT_NEAR(Quat::Angle(Quat::identity, Quat::Euler(0.01f, 0.0f, 0.0f)), 0.01f, 1e-4f);
    ExpectNear(Quat::Inverse(q) * (q * Vec3::forward), Vec3::forward);
}

// The result must carry one direction onto the other and add no twist of its own.
TEST(Quat, FromToRotationTurnsTheShortestWay) {
    struct Case {
        Vector3 from;
        Vector3 to;
    };
    // For opposite directions the cross product vanishes and any perpendicular axis will do. The
    // rows use different directions, so a single fixed fallback axis would be parallel to one of
    // them or not perpendicular to another.
    const Case cases[] = {
        {Vec3::forward, Vec3::right},
        {Vector3(2.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 5.0f)},
        {Vector3(1.0f, 2.0f, 3.0f), Vector3(-3.0f, 1.0f, 0.5f)},
        {Vec3::up, Vec3::up},
        {Vec3::forward, Vec3::back},
        {Vec3::up, Vec3::down},
        {Vec3::right, Vector3(-2.0f, 0.0f, 0.0f)},
        {Vector3(1.0f, 1.0f, 1.0f), Vector3(-1.0f, -1.0f, -1.0f)},
    };
    for (const Case& c : cases) {
        const Quaternion q = Quat::FromToRotation(c.from, c.to);
        ExpectNear(q * Vec3::Normalized(c.from), Vec3::Normalized(c.to));
        // Aiming correctly is not enough, since an extra spin about the target direction would go
        // unnoticed. Only the shortest turn has exactly the angle between the two vectors.
        EXPECT_NEAR(Quat::Angle(Quat::identity, q), Vec3::Angle(c.from, c.to), 1e-3f);
    }
    ExpectSameRotation(Quat::FromToRotation(Vec3::forward, Vec3::back), Quat::Euler(0.0f, 180.0f, 0.0f));
    ExpectSameRotation(Quat::FromToRotation(Vec3::zero, Vec3::up), Quat::identity);
}

}  // namespace

// A quarter turn keeps the box aligned with the axes, so the result can be worked out by hand.
TEST(BoundsTest, TransformedHoldsTheTurnedAndMovedBox) {
    // The arguments are centre and full size, so the half extents are 1, 2 and 3.
    Bounds box({1, 0, 0}, {2, 4, 6});
    // The right-hand factor acts first: the box turns about the origin and is then lifted. The
    // centre (1, 0, 0) swings to (0, 0, -1) and ends at (0, 10, -1).
    const Matrix4x4 turn = glm::translate(Matrix4x4(1.f), Vector3(0, 10, 0)) * glm::mat4_cast(Quat::Euler(0, 90, 0));
    const Bounds moved = box.Transformed(turn);
    EXPECT_NEAR(moved.center.x, 0, 1e-5f);
    EXPECT_NEAR(moved.center.y, 10, 1e-5f);
    EXPECT_NEAR(moved.center.z, -1, 1e-5f);
    // The quarter turn swaps the x and z extents: 1, 2, 3 becomes 3, 2, 1. Signs in the rotation
    // matrix must not carry over, as an extent cannot be negative.
    EXPECT_NEAR(moved.extents.x, 3, 1e-5f);
    EXPECT_NEAR(moved.extents.y, 2, 1e-5f);
    EXPECT_NEAR(moved.extents.z, 1, 1e-5f);
    EXPECT_TRUE(moved.Contains({2.9f, 11.9f, 0}));
    // This box is 2.2 wide around x = 4 and so begins at 2.9, overlapping the moved box, which
    // ends at 3, by just 0.1.
    EXPECT_TRUE(moved.Intersects(Bounds({4, 10, 0}, {2.2f, 1, 1})));
}
