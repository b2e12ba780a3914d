/*
 * Checks the curve queries of a spline and the movement of followers along it against positions,
 * tangents and times worked out by hand. The fixture gives each test its own engine; a test then
 * builds a path from control points or a prefab, and either queries the curve directly or attaches
 * followers and steps the engine. Time passes only through RunSeconds, which counts frames and not
 * the clock, so a follower needs its spline, speed and start position set before that call.
 */
#include "platform/spline/Spline.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Engine.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec.h"
#include "platform/spline/SplineController.h"

namespace {

// The tolerance bounds each axis on its own, not the distance between the points, and a tolerance
// of 0 asks for exact equality. A failure is reported at these lines, so go by the test's name to
// find the caller.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class SplineTest : public ::testing::Test {
protected:
    Spline* MakeSpline(std::vector<Vector3> points) {
        Spline* spline = GameObject::Create("Path")->AddComponent<Spline>();
        spline->SetPoints(std::move(points));
        return spline;
    }
    /// Runs whole fixed steps of game time.
    void RunSeconds(float seconds) { m_Engine.RunFrames(int(seconds * 60 + 0.5f)); }

    // gtest builds a new fixture for each test, so no objects carry over, and as a member the
    // engine exists before the test body creates its first GameObject.
    Engine m_Engine;
};

// An arch from (0,0,0) over (5,0,5) to (10,0,0): mirror-symmetric about x = 5, so its middle is the
// middle control point, where it runs along +X; its end tangents are the chords to the middle point.
const std::vector<Vector3> c_Arch = {{0, 0, 0}, {5, 0, 5}, {10, 0, 0}};

TEST_F(SplineTest, ArchPointsAndTangents) {
    Spline* arch = MakeSpline(c_Arch);
    // Each non-zero component of the unit chord: (5,0,5) normalised is about (0.7071, 0, 0.7071).
    const float h = std::sqrt(0.5f);
    ExpectNear(arch->Interpolate(0), {0, 0, 0}, 1e-5f);
    ExpectNear(arch->Interpolate(0.5f), {5, 0, 5}, 1e-3f);
    ExpectNear(arch->Interpolate(1), {10, 0, 0}, 1e-5f);
    ExpectNear(arch->GetTangent(0), {h, 0, h}, 1e-4f);
    ExpectNear(arch->GetTangent(0.5f), {1, 0, 0}, 1e-3f);
    ExpectNear(arch->GetLastSegmentEndTangent(), {h, 0, -h}, 1e-4f);
    // Positions outside 0 to 1 clamp to the ends, and exactly so: the tolerance is 0.
    ExpectNear(arch->Interpolate(-3), arch->Interpolate(0), 0);
    ExpectNear(arch->Interpolate(7), arch->Interpolate(1), 0);
}

TEST_F(SplineTest, RelativePositionFollowsArcLength) {
    // Control points unevenly spaced along a line: the curve's own parameter would bunch up near the
    // first point, the relative position must not.
    Spline* line = MakeSpline({{0, 0, 0}, {0, 0, 2}, {0, 0, 10}});
    EXPECT_NEAR(line->length(), 10, 1e-3f);
    // Relative position is a share of the length: 0.25 of 10 must give z = 2.5, although the
    // middle control point at z = 2 lies only a fifth of the way along.
    for (float t : {0.1f, 0.25f, 0.5f, 0.8f}) ExpectNear(line->Interpolate(t), {0, 0, 10 * t}, 2e-3f);
    for (float t : {0.1f, 0.5f, 0.9f}) ExpectNear(line->GetTangent(t), {0, 0, 1}, 1e-4f);
}

TEST_F(SplineTest, NearestPointTable) {
    Spline* arch = MakeSpline(c_Arch);
    struct Case {
        const char* what;
        Vector3 point;
        float expected;
    };
    // The arch lies in the plane y = 0, so moving a query point along Y leaves its nearest curve
    // point unchanged. Points beyond an end must give exactly that end's position, not an
    // extrapolated one.
    const Case cases[] = {
        {"above the apex", {5, 3, 12}, 0.5f},
        {"on the curve", arch->Interpolate(0.3f), 0.3f},
        {"off the curve, beside a point", arch->Interpolate(0.7f) + Vector3(0, 2, 0), 0.7f},
        {"before the start", {-4, 0, -4}, 0.0f},
        {"past the end", {14, 0, -3}, 1.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(arch->GetNearestPointTF(c.point), c.expected, 1e-3f) << c.what;
}

TEST_F(SplineTest, WorldQueriesFollowTheObject) {
    Spline* arch = MakeSpline(c_Arch);
    arch->transform()->SetPosition({100, 0, 0});
    arch->transform()->SetRotation(Quat::Euler(0, 90, 0));  // local +Z now points along world +X
    arch->transform()->SetLocalScale({2, 2, 2});
    // The apex (5,0,5) scales to (10,0,10), turns to (10,0,-10) and moves to (110,0,-10). Applying
    // the move before the scale or turn would land elsewhere.
    ExpectNear(arch->InterpolateWorld(0.5f), {110, 0, -10}, 1e-2f);
    ExpectNear(arch->GetTangentWorld(0.5f), {0, 0, -1}, 1e-3f);
    EXPECT_NEAR(arch->worldLength(), 2 * arch->length(), 1e-3f);
}

TEST_F(SplineTest, TooFewPointsLogsOnceAndAnswersSafely) {
    // The capture starts before the spline exists, so an error logged while the points are being
    // set would count too.
    LogCapture log;
    Spline* spline = MakeSpline({{1, 2, 3}});
    ExpectNear(spline->Interpolate(0.5f), {1, 2, 3}, 0);
    ExpectNear(spline->GetTangent(0.5f), {0, 0, 1}, 0);
    EXPECT_EQ(spline->GetNearestPointTF({9, 9, 9}), 0);
    // Three queries have run by now, yet one message is expected: the error belongs to the spline,
    // not to each call.
    EXPECT_EQ(log.Count(LogLevel::Error, "Spline 'Path': m_Points needs at least 2 control points, has 1"), 1);
}

TEST_F(SplineTest, FollowerReachesTheEndInLengthOverSpeed) {
    Spline* line = MakeSpline({{0, 0, 0}, {0, 0, 10}});
    line->transform()->SetLocalScale({2, 2, 2});  // 20 world units long
    auto* follower = GameObject::Create("Rider")->AddComponent<SplineController>();
    follower->SetSpline(line);
    follower->SetSpeed(5);
    follower->Play();

    // The trip takes 20 / 5 = 4 s, so 3.9 s (234 frames) leaves the follower just short, at 0.975.
    // Speed counts in world units; measured on the unscaled length of 10 it would already have
    // arrived.
    RunSeconds(3.9f);
    EXPECT_TRUE(follower->isPlaying());
    EXPECT_NEAR(follower->relativePosition(), 3.9f * 5 / 20, 0.01f);
    ExpectNear(follower->transform()->position(), {0, 0, 3.9f * 5}, 0.2f);

    // Twelve more frames make 4.1 s, past the end. The follower must stop at exactly 1 and not
    // overshoot.
    RunSeconds(0.2f);
    EXPECT_FALSE(follower->isPlaying());
    EXPECT_EQ(follower->relativePosition(), 1);
    ExpectNear(follower->transform()->position(), {0, 0, 20}, 1e-4f);
}

TEST_F(SplineTest, FollowerFacesAlongTheCurveUnlessIgnoringDirection) {
    Spline* arch = MakeSpline(c_Arch);
    auto* facing = GameObject::Create("Facing")->AddComponent<SplineController>();
    auto* rolling = GameObject::Create("Rolling")->AddComponent<SplineController>();
    const Quaternion tilted = Quat::Euler(30, 0, 0);
    rolling->transform()->SetRotation(tilted);
    for (SplineController* follower : {facing, rolling}) {
        follower->SetSpline(arch);
        follower->SetRelativePosition(0.45f);
        follower->SetSpeed(1);
        follower->Play();
    }
    // The flag is set after Play but before a frame runs, so the tilt must also survive the set-up
    // calls above.
    rolling->SetIgnoreDirection(true);
    RunSeconds(0.05f);
    // The expected tangent is taken at the position the follower has reached, since the arch's
    // direction changes along the way.
    ExpectNear(facing->transform()->forward(), arch->GetTangentWorld(facing->relativePosition()), 1e-4f);
    EXPECT_LT(Quat::Angle(rolling->transform()->rotation(), tilted), 1e-3f);
    ExpectNear(rolling->transform()->position(), arch->InterpolateWorld(rolling->relativePosition()), 1e-4f);
}

TEST_F(SplineTest, FollowerRunningBackwardStopsAtTheStart) {
    Spline* line = MakeSpline({{0, 0, 0}, {0, 0, 4}});
    auto* follower = GameObject::Create("Rider")->AddComponent<SplineController>();
    follower->SetSpline(line);
    follower->SetRelativePosition(0.5f);
    follower->SetSpeed(-4);
    follower->Play();
    // From the middle, 2 units at speed 4 take 0.5 s, so 0.6 s runs past the start.
    RunSeconds(0.6f);
    EXPECT_FALSE(follower->isPlaying());
    EXPECT_EQ(follower->relativePosition(), 0);
    // The path points along +Z, but a follower with negative speed faces the way it travels.
    ExpectNear(follower->transform()->forward(), {0, 0, -1}, 1e-4f);
}

TEST_F(SplineTest, LoadsFromAPrefabAndCopiesWithItsReferences) {
    namespace fs = std::filesystem;
    fs::path root = fs::temp_directory_path() / "tumbleleg-spline-test";
    fs::create_directories(root);
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before Load reads it. "#Path" refers to the child object by name.
    std::ofstream(root / "Ride.prefab.json") << R"({
        "name": "Ride",
        "components": [{"type": "SplineController", "m_Spline": "#Path", "m_Speed": 2.5,
                        "m_IgnoreDirection": true, "m_PlayOnStart": true}],
        "children": [{"name": "Path", "components": [{"type": "Spline", "m_Points": [[0,0,0],[0,0,5]]}]}]
    })";
    Resources::SetRoot(root);
    auto* prefab = Resources::Load<SplineController>("Ride");
    ASSERT_NE(prefab, nullptr);
    SplineController* copy = Instantiate(prefab);
    ASSERT_NE(copy->spline(), nullptr);
    // The copy must point at its own child. Were the reference copied as it stands, the follower
    // would ride the prefab's spline.
    EXPECT_NE(copy->spline(), prefab->spline());
    EXPECT_EQ(copy->spline()->transform()->parent(), copy->transform());
    EXPECT_FLOAT_EQ(copy->speed(), 2.5f);
    EXPECT_TRUE(copy->ignoreDirection());
    EXPECT_NEAR(copy->spline()->length(), 5, 1e-4f);
    // Nothing calls Play here: the prefab's m_PlayOnStart has to start it. Half a second at 2.5
    // covers 1.25 of 5 units, a position near 0.25.
    RunSeconds(0.5f);
    EXPECT_TRUE(copy->isPlaying());
    EXPECT_GT(copy->relativePosition(), 0.1f);
    fs::remove_all(root);
}

}  // namespace
