/*
 * Checks raycasts, sphere casts, box overlaps and collider bounds against answers worked out by
 * hand or by independent geometry. Most tests use four stacked floors that differ in trigger flag
 * and layer, so one downward ray can show masks, trigger rules, range and buffer limits. Two
 * randomised tests compare many rays with a plain calculation of where each should land. Others
 * pin down when queries see a change: a transform or layer write waits for a step or an explicit
 * sync, while disabling a collider shows at once.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <random>

#include "PhysicsScene.h"
#include "platform/core/Log.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

/// Four thin floors stacked under the origin: y = 0, −2 (a trigger), −4 (layer 8) and −6.
class QueryTest : public PhysicsScene {
protected:
    void SetUp() override {
        const float heights[] = {0, -2, -4, -6};
        // Each floor is 0.2 thick, so its surfaces lie 0.1 above and below the listed height. The
        // number in its name matches its index in m_Floors.
        for (int i = 0; i < 4; ++i) {
            GameObject* floor = AddBox("Floor" + std::to_string(i), Vector3(0, heights[i], 0), Vector3(4, 0.2f, 4));
            m_Floors.push_back(floor->GetComponent<BoxCollider>());
        }
        m_Floors[1]->SetIsTrigger(true);
        m_Floors[2]->gameObject()->SetLayer(8);
    }

    // Sorted, so a comparison does not depend on the order in which hits arrive. Pass only the
    // filled part of a buffer, because each entry's collider is dereferenced.
    std::vector<std::string> Names(std::span<const RaycastHit> hits) {
        std::vector<std::string> names;
        for (const RaycastHit& hit : hits) names.push_back(hit.collider->name());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Pointers to colliders that the scene's objects own; index i is the floor at y = -2i.
    std::vector<BoxCollider*> m_Floors;
};

TEST_F(QueryTest, RaycastReturnsEveryHitUpToTheBufferWithTheMaskAndTriggerRule) {
    struct Case {
        const char* name;
        size_t buffer;
        int layerMask;
        // The "all" case passes UseGlobal and still expects Floor1, so the global setting has to
        // include triggers here.
        QueryTriggerInteraction triggers;
        // In world units along the ray. From y = 10, the short ray's 12.5 ends at y = -2.5: past
        // the tops at 0.1 and -1.9, but short of the one at -3.9.
        float maxDistance;
        std::vector<std::string> hits;  // sorted; empty names with a count only check how many
        int count;
    } const cases[] = {
        {"all",
         6,
         Physics::c_AllLayers,
         QueryTriggerInteraction::UseGlobal,
         Physics::c_Infinity,
         {"Floor0", "Floor1", "Floor2", "Floor3"},
         4},
        {"no triggers",
         6,
         Physics::c_AllLayers,
         QueryTriggerInteraction::Ignore,
         Physics::c_Infinity,
         {"Floor0", "Floor2", "Floor3"},
         3},
        {"layer 8 masked out",
         6,
         ~(1 << 8),
         QueryTriggerInteraction::Collide,
         Physics::c_Infinity,
         {"Floor0", "Floor1", "Floor3"},
         3},
        {"only layer 8", 6, 1 << 8, QueryTriggerInteraction::Collide, Physics::c_Infinity, {"Floor2"}, 1},
        {"short ray", 6, Physics::c_AllLayers, QueryTriggerInteraction::Collide, 12.5f, {"Floor0", "Floor1"}, 2},
        {"buffer of two", 2, Physics::c_AllLayers, QueryTriggerInteraction::Collide, Physics::c_Infinity, {}, 2},
        {"no buffer", 0, Physics::c_AllLayers, QueryTriggerInteraction::Collide, Physics::c_Infinity, {}, 0},
    };
    for (const Case& c : cases) {
        std::vector<RaycastHit> buffer(c.buffer);
        // The direction has length 3 on purpose. Were the distance scaled by it, the short ray
        // would reach y = -27.5 and hit all four floors instead of two.
        int count = Physics::RaycastNonAlloc(Vector3(0.5f, 10, 0.5f), Vector3(0, -3, 0), buffer, c.maxDistance,
                                             c.layerMask, c.triggers);
        // Has to stop the test on failure, because the count is then used to cut a span from the
        // buffer, and a count beyond its size would read out of bounds.
        ASSERT_EQ(count, c.count) << c.name;
        if (!c.hits.empty()) {
            EXPECT_EQ(Names(std::span(buffer).first(size_t(count))), c.hits) << c.name;
        }
    }
}

TEST_F(QueryTest, RaycastHitCarriesPointNormalDistanceAndCollider) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(1, 10, -1), Vector3(0, -1, 0), hit));
    EXPECT_EQ(hit.collider, m_Floors[0]);
    // From y = 10 down to the top face at y = 0.1.
    EXPECT_NEAR(hit.distance, 9.9f, 1e-3f);
    EXPECT_NEAR(glm::distance(hit.point, Vector3(1, 0.1f, -1)), 0, 1e-3f);
    EXPECT_NEAR(glm::distance(hit.normal, Vector3(0, 1, 0)), 0, 1e-4f);
    EXPECT_FALSE(Physics::Raycast(Vector3(1, 10, -1), Vector3(0, 1, 0), hit)) << "nothing above";
    // A zero vector cannot be normalised, so the query has to report no hit instead of working
    // with an undefined direction.
    EXPECT_FALSE(Physics::Raycast(Vector3(1, 10, -1), Vector3(0), hit)) << "no direction";
    // Starts between Floor0 and Floor1 and reaches down to y = -3, so Floor1's top at -1.9 is the
    // only surface in range.
    EXPECT_TRUE(Physics::Raycast(Vector3(1, -1, 0), Vector3(0, -1, 0), hit, 2));
    EXPECT_EQ(hit.collider, m_Floors[1]) << "the nearest hit, trigger included";
}

// Rays into boxes and spheres are answered exactly: each hit lies on the shape's surface where the ray
// first enters it, with that face's normal, at the distance of the point.
using ExactRayTest = PhysicsScene;

TEST_F(ExactRayTest, RaysMeetBoxesAndSpheresWhereTheyEnter) {
    GameObject* box = AddBox("Box", Vector3(1, 2, 3), Vector3(2, 1, 3), Vector3(20, 35, 10));
    GameObject* ball = AddBall("Ball", Vector3(-4, 1, 0), 1.5f);
    ball->GetComponent<Rigidbody>()->SetIsKinematic(true);
    const Transform& boxPose = *box->transform();
    const Vector3 half(1, 0.5f, 1.5f), centre(-4, 1, 0);
    // Tells whether a point is strictly inside either shape. The point is taken into the box's own
    // frame, where the rotated box becomes a plain comparison with its half extents; this works
    // because the size is on the collider and not in the transform's scale.
    auto inside = [&](const Vector3& p) {
        Vector3 local = boxPose.InverseTransformPoint(p);
        bool inBox = std::abs(local.x) < half.x && std::abs(local.y) < half.y && std::abs(local.z) < half.z;
        return inBox || glm::distance(p, centre) < 1.5f;
    };
    // A fixed seed repeats the same rays on each run, so the ray number in a failure message can
    // be traced again.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> spread(-8, 8);
    int hitCount = 0;
    for (int i = 0; i < 400; ++i) {
        Vector3 origin(spread(random), spread(random), spread(random));
        // Odd rays aim near the box and even ones near the ball. The offset is up to 2 units in x
        // and y, so some rays graze an edge or miss.
        Vector3 aim = (i % 2 ? boxPose.position() : centre) + 0.25f * Vector3(spread(random), spread(random), 0);
        // A ray does not hit a collider it starts in, so such origins have no entry point to
        // check.
        if (inside(origin)) continue;
        RaycastHit hit;
        if (!Physics::Raycast(origin, aim - origin, hit, 30)) continue;
        ++hitCount;
        SCOPED_TRACE(testing::Message() << "ray " << i);
        Vector3 direction = glm::normalize(aim - origin);
        EXPECT_NEAR(glm::distance(hit.point, origin + direction * hit.distance), 0, 1e-4f);
        // A point just before the hit must lie outside both shapes. That also catches a ray that
        // reports the farther shape after passing through the nearer one.
        EXPECT_FALSE(inside(hit.point - direction * 1e-3f)) << "entered before the hit";
        // Just past the hit the point should be inside. A grazing ray, almost at right angles to
        // the normal, may already have left again within that small step, so it is let off.
        EXPECT_TRUE(inside(hit.point + direction * 1e-3f) || glm::dot(hit.normal, direction) > -1e-2f);
        EXPECT_LT(glm::dot(hit.normal, direction), 0) << "faces the ray";
        if (hit.collider->gameObject() == ball) {
            EXPECT_NEAR(glm::distance(hit.point, centre), 1.5f, 1e-4f);
            EXPECT_NEAR(glm::distance(hit.normal, glm::normalize(hit.point - centre)), 0, 1e-4f);
        } else {
            Vector3 local = boxPose.InverseTransformPoint(hit.point);
            // Turned into the box's frame, a face normal has one component of size 1 and the
            // others 0. The largest component names the face that was hit.
            Vector3 localNormal = glm::inverse(boxPose.rotation()) * hit.normal;
            int face = 0;
            for (int axis = 1; axis < 3; ++axis)
                if (std::abs(localNormal[axis]) > std::abs(localNormal[face])) face = axis;
            EXPECT_NEAR(std::abs(localNormal[face]), 1, 1e-4f);
            // The hit must lie on the plane of that same face: for the y axis, local y has to be
            // 0.5 or -0.5.
            EXPECT_NEAR(std::abs(local[face]), half[face], 1e-4f);
        }
    }
    // Misses are skipped above, so without this check the test could pass having compared almost
    // nothing.
    EXPECT_GT(hitCount, 200);
}

// Straight-down rays, the floor probes' kind, walk the broadphase with a test of their own: over a field of boxes
// and balls (resting ones and moving ones, so both of its trees hold some) every collider under the ray is found,
// at the height of its top.
TEST_F(ExactRayTest, StraightDownRaysFindEveryColliderUnderThem) {
    // The shape of one collider as the plain calculation needs it; a radius of zero marks a box.
    struct Expected {
        Vector3 centre, half;  // a box's
        float radius = 0;      // a ball's, when not zero
    };
    std::mt19937 random(11);
    std::uniform_real_distribution<float> across(-10, 10), height(-6, 6), size(1, 5);
    std::vector<std::pair<const Collider*, Expected>> field;
    // The boxes are not rotated, so the top under a ray is simply the centre's height plus half
    // the box's height.
    for (int i = 0; i < 60; ++i) {
        Vector3 centre(across(random), height(random), across(random)),
            extent(size(random), size(random), size(random));
        GameObject* box = AddBox("Box" + std::to_string(i), centre, extent);
        field.push_back({box->GetComponent<Collider>(), {centre, extent * 0.5f}});
    }
    for (int i = 0; i < 20; ++i) {
        Vector3 centre(across(random), height(random), across(random));
        GameObject* ball = AddBall("Ball" + std::to_string(i), centre, 1);
        ball->GetComponent<Rigidbody>()->SetIsKinematic(i % 2 == 0);  // half of them move every step
        ball->GetComponent<Rigidbody>()->SetUseGravity(false);
        field.push_back({ball->GetComponent<Collider>(), {centre, Vector3(1), 1}});
    }
    // Gives the moving balls a few steps, so the rays run against a world that has been updated
    // since it was built.
    Step(3);
    std::array<RaycastHit, 64> hits;
    int found = 0;
    for (int ray = 0; ray < 300; ++ray) {
        // Starts above the boxes, whose tops reach at most 6 + 2.5 = 8.5, since a ray starting
        // inside a collider would miss it. The range of 30 ends at y = -20, below the lowest
        // possible box.
        const Vector3 origin(across(random), 10, across(random));
        std::vector<std::pair<const Collider*, float>> expected;  // collider, top under the ray
        bool onEdge = false;
        for (const auto& [collider, shape] : field) {
            // Read after the steps, because a dynamic ball that began overlapping something may
            // have been pushed away.
            const Vector3 centre = collider->transform()->position();
            const float dx = origin.x - centre.x, dz = origin.z - centre.z;
            if (shape.radius > 0) {
                // The square of the sphere's height above its centre at this spot. With radius 1
                // and dx = 0.6, dz = 0 it is 0.64, so the top is 0.8 above the centre; a negative
                // value means the ray passes beside the ball.
                const float across2 = shape.radius * shape.radius - dx * dx - dz * dz;
                onEdge |= std::abs(across2) < 1e-2f;
                if (across2 > 0) expected.push_back({collider, centre.y + std::sqrt(across2)});
            } else {
                // How far the ray is inside the box's edges along x and z; both must be positive
                // for the box to lie under it.
                const float ex = shape.half.x - std::abs(dx), ez = shape.half.z - std::abs(dz);
                onEdge |= std::abs(ex) < 1e-3f || std::abs(ez) < 1e-3f;
                if (ex > 0 && ez > 0) expected.push_back({collider, centre.y + shape.half.y});
            }
        }
        // At an edge, rounding decides between hit and miss, so neither count would be wrong. The
        // whole ray is dropped because the totals are compared.
        if (onEdge) continue;
        SCOPED_TRACE(testing::Message() << "ray " << ray << " from " << origin.x << ", " << origin.z);
        const int count = Physics::RaycastNonAlloc(origin, Vec3::down, hits, 30);
        ASSERT_EQ(size_t(count), expected.size());
        for (int i = 0; i < count; ++i) {
            // Looked up by collider, so the order of the hits does not matter.
            auto match = std::find_if(expected.begin(), expected.end(),
                                      [&](const auto& e) { return e.first == hits[size_t(i)].collider; });
            ASSERT_NE(match, expected.end()) << hits[size_t(i)].collider->name();
            EXPECT_NEAR(hits[size_t(i)].point.y, match->second, 1e-3f) << hits[size_t(i)].collider->name();
        }
        found += count;
    }
    EXPECT_GT(found, 100);
}

TEST_F(QueryTest, RayStartingInsideAColliderDoesNotHitIt) {
    std::array<RaycastHit, 6> hits;
    // Starts at the centre of Floor0, which is therefore missing from the expected names.
    int count = Physics::RaycastNonAlloc(Vector3(0, 0, 0), Vector3(0, -1, 0), hits);
    EXPECT_EQ(Names(std::span(hits).first(size_t(count))), (std::vector<std::string>{"Floor1", "Floor2", "Floor3"}));
}

TEST_F(QueryTest, SphereCastFindsTheHighestFloorUnderAPoint) {
    AddBox("Ledge", Vector3(1.5f, 3, 0), Vector3(1, 0.5f, 1));
    std::array<RaycastHit, 6> hits;
    // The ledge spans x = 1 to 2, so the sphere's centre at x = 1.2 comes down on its flat top at
    // y = 3.25. The four floors reach x = 2 and are hit as well, which makes five.
    int count = Physics::SphereCastNonAlloc(Vector3(1.2f, 100, 0), 0.5f, Vector3(0, -1, 0), hits);
    ASSERT_EQ(count, 5);
    // Picked by height, so the test does not assume that the nearest hit comes first.
    auto highest = std::max_element(hits.begin(), hits.begin() + count,
                                    [](const RaycastHit& a, const RaycastHit& b) { return a.point.y < b.point.y; });
    EXPECT_EQ(highest->collider->name(), "Ledge");
    EXPECT_NEAR(highest->point.y, 3.25f, 1e-2f);
    // The distance is how far the sphere's centre travels, so the radius is taken off too: 100 -
    // 3.25 - 0.5 = 96.25.
    EXPECT_NEAR(highest->distance, 100 - 3.25f - 0.5f, 1e-2f);
}

TEST_F(QueryTest, OverlapBoxFillsTheCallersBuffer) {
    std::array<Collider*, 4> found{};
    // The second vector holds half extents: 1.2 around y = -3 covers -4.2 to -1.8 and so reaches
    // Floor1 and Floor2. Read as a full size, it would stop at -3.6 and -2.4 and touch neither.
    int count = Physics::OverlapBox(Vector3(0, -3, 0), Vector3(1, 1.2f, 1), found);
    ASSERT_EQ(count, 2);
    EXPECT_TRUE(std::find(found.begin(), found.begin() + 2, m_Floors[1]) != found.begin() + 2);
    EXPECT_TRUE(std::find(found.begin(), found.begin() + 2, m_Floors[2]) != found.begin() + 2);
    // The quaternion takes w first, so this is no rotation. With triggers ignored, Floor1 drops
    // out and Floor2 remains.
    EXPECT_EQ(Physics::OverlapBox(Vector3(0, -3, 0), Vector3(1, 1.2f, 1), found, Quaternion(1, 0, 0, 0),
                                  Physics::c_AllLayers, QueryTriggerInteraction::Ignore),
              1);
    EXPECT_EQ(Physics::OverlapBox(Vector3(0, -3, 0), Vector3(1, 0.5f, 1), found), 0) << "between the floors";
    EXPECT_EQ(Physics::OverlapBox(Vector3(10, 0, 0), Vector3(1), found), 0);
}

TEST_F(QueryTest, MovedStaticColliderIsFoundWhereItWentAfterTheStep) {
    Step();
    m_Floors[0]->transform()->SetPosition(Vector3(20, 0, 0));
    RaycastHit hit;
    // The transform has moved but the physics world has not been told, so the floor still answers
    // at its old place.
    EXPECT_TRUE(Physics::Raycast(Vector3(0, 10, 0), Vector3(0, -1, 0), hit));
    EXPECT_EQ(hit.collider, m_Floors[0]) << "queries see the world as it was stepped";
    Physics::SyncTransforms();
    EXPECT_TRUE(Physics::Raycast(Vector3(20, 10, 0), Vector3(0, -1, 0), hit));
    EXPECT_EQ(hit.collider, m_Floors[0]);
    m_Floors[0]->transform()->SetLocalScale(Vector3(3, 1, 1));
    Step();
    // The floor is 4 wide and scaled by 3, so it spans x = 14 to 26. Unscaled it would end at 22,
    // and the ray at 25.5 would miss.
    EXPECT_TRUE(Physics::Raycast(Vector3(25.5f, 10, 0), Vector3(0, -1, 0), hit)) << "scaled with its transform";
    EXPECT_EQ(hit.collider, m_Floors[0]);
    m_Floors[0]->SetEnabled(false);
    // No step or sync comes in between: unlike a move, disabling takes effect on the next query.
    EXPECT_FALSE(Physics::Raycast(Vector3(25.5f, 10, 0), Vector3(0, -1, 0), hit));
}

TEST_F(QueryTest, OnlyCollidersWrittenSinceTheLastStepAreSyncedAndEveryWriteIsSeen) {
    PhysicsWorld& world = PhysicsWorld::Get();
    GameObject* rig = GameObject::Create("Rig");
    // The rig sits at the origin, so the floor stays where it was. The step below then clears the
    // writes made while setting up.
    m_Floors[3]->transform()->SetParent(rig->transform());
    Step();
    EXPECT_EQ(world.movedSinceSync(), 0u) << "nothing written, nothing to sync";

    // Only the parent is written; the floor's own local position is unchanged, yet the floor has
    // to count as moved.
    rig->transform()->SetPosition(Vector3(0, 0, 30));
    EXPECT_EQ(world.movedSinceSync(), 1u) << "the collider under the moved rig, and only it";
    Step();
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast(Vector3(0, 10, 30), Vector3(0, -1, 0), hit));
    EXPECT_EQ(hit.collider, m_Floors[3]) << "moved by its parent's write";

    const int layer8 = 1 << 8;
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 10, 0), Vector3(0, -1, 0), hit, Physics::c_Infinity, layer8));
    EXPECT_EQ(hit.collider, m_Floors[2]);
    // Floor0 lies above Floor2, so once the mask accepts it, it becomes the nearest hit. Its
    // transform is untouched, which leaves the layer as the only reason to sync.
    m_Floors[0]->gameObject()->SetLayer(8);
    EXPECT_EQ(world.movedSinceSync(), 1u);
    Physics::SyncTransforms();
    EXPECT_EQ(world.movedSinceSync(), 0u);
    EXPECT_TRUE(Physics::Raycast(Vector3(0, 10, 0), Vector3(0, -1, 0), hit, Physics::c_Infinity, layer8));
    EXPECT_EQ(hit.collider, m_Floors[0]) << "a layer change alone is synced";
}

TEST_F(QueryTest, CompoundChildrenAreHitAsThemselves) {
    GameObject* body = AddBall("Body", Vector3(10, 0, 0));
    body->GetComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject* arm = GameObject::Create("Arm");
    // The arm has no body of its own, so its capsule joins the ball's body. A hit must still name
    // the arm's collider, while the rigid body it reports is the parent's.
    arm->transform()->SetParent(body->transform(), false);
    arm->transform()->SetLocalPosition(Vector3(0, 0, 2));
    arm->AddComponent<CapsuleCollider>()->SetDirection(2);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(10, 5, 2), Vector3(0, -1, 0), hit));
    EXPECT_EQ(hit.collider, arm->GetComponent<CapsuleCollider>());
    EXPECT_EQ(hit.rigidbody(), body->GetComponent<Rigidbody>());
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
    ASSERT_TRUE(Physics::Raycast(Vector3(10, 5, 0), Vector3(0, -1, 0), hit));
    EXPECT_EQ(hit.collider, body->GetComponent<SphereCollider>());
}

TEST_F(QueryTest, BoundsFollowShapeScaleAndRotation) {
    GameObject* object = GameObject::Create("Shapes");
    object->transform()->SetPosition(Vector3(1, 2, 3));
    object->transform()->SetLocalScale(Vector3(2, 1, 1));
    // The quarter turn about Y puts local X on world Z. The box is scaled from (1, 2, 3) to (2, 2,
    // 3) first and then turned, which gives (3, 2, 2).
    object->transform()->SetRotation(Quat::Euler(0, 90, 0));
    auto* box = object->AddComponent<BoxCollider>();
    box->SetSize(Vector3(1, 2, 3));
    auto* sphere = object->AddComponent<SphereCollider>();
    sphere->SetCenter(Vector3(0, 1, 0));
    auto* capsule = object->AddComponent<CapsuleCollider>();
    capsule->SetHeight(4);
    capsule->SetDirection(0);
    auto expectNear = [](const Vector3& a, const Vector3& b, const char* what) {
        EXPECT_NEAR(glm::distance(a, b), 0, 1e-4f) << what;
    };
    expectNear(box->bounds().center, Vector3(1, 2, 3), "box centre");
    expectNear(box->bounds().size(), Vector3(3, 2, 2), "box size: X turned onto Z");
    expectNear(sphere->bounds().center, Vector3(1, 3, 3), "sphere centre");
    expectNear(sphere->bounds().size(), Vector3(2), "sphere radius doubled by the largest scale");
    // The height follows the scale on the capsule's own axis, 4 * 2 = 8. The radius follows the
    // other two axes, whose scale is 1, so it stays 1 across.
    expectNear(capsule->bounds().size(), Vector3(1, 1, 8), "capsule along local X, now world Z, scaled 2");
}

TEST_F(QueryTest, MeshCollidersHitAsTrianglesOrTheirHullAndReportBadIndices) {
    CollisionMesh ramp;
    // The first four vertices make a flat square and the fifth is an apex that no triangle uses.
    // The triangle mesh is thus a sheet at y = 0, while the convex hull is a pyramid of height 1.
    ramp.m_Vertices = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}, {0, 1, 0}};
    // Wound so that both normals point up: for the first triangle, (2, 0, 2) x (2, 0, 0) = (0, 4,
    // 0).
    ramp.m_Indices = {0, 2, 1, 0, 3, 2};
    GameObject* floor = GameObject::Create("Sheet");
    floor->transform()->SetPosition(Vector3(20, 0, 0));
    floor->AddComponent<MeshCollider>()->SetMesh(ramp);
    GameObject* hull = GameObject::Create("Hull");
    hull->transform()->SetPosition(Vector3(30, 0, 0));
    auto* convex = hull->AddComponent<MeshCollider>();
    convex->SetConvex(true);
    convex->SetMesh(ramp);

    RaycastHit hit;
    // Off centre, so the ray lands inside one triangle and not on the diagonal that the two share.
    ASSERT_TRUE(Physics::Raycast(Vector3(20.2f, 5, 0.3f), Vector3(0, -1, 0), hit));
    EXPECT_EQ(hit.collider->name(), "Sheet");
    EXPECT_NEAR(hit.point.y, 0, 1e-3f);
    EXPECT_FALSE(Physics::Raycast(Vector3(20.2f, -5, 0.3f), Vector3(0, 1, 0), hit)) << "triangles face up only";
    ASSERT_TRUE(Physics::Raycast(Vector3(30, 5, 0), Vector3(0, -1, 0), hit));
    EXPECT_NEAR(hit.point.y, 1, 0.02f) << "the hull's apex";
    EXPECT_NEAR(convex->bounds().max().y, 1, 1e-5f);

    LogCapture log;
    CollisionMesh broken = ramp;
    // Five vertices allow indices 0 to 4, so the 9 at position 2 is the one to be reported.
    broken.m_Indices = {0, 1, 9};
    GameObject* bad = GameObject::Create("Bad");
    bad->AddComponent<MeshCollider>()->SetMesh(broken);
    Step();
    // Exactly one report, although the mesh has been both set and taken through a step.
    EXPECT_EQ(log.Count(LogLevel::Error, "MeshCollider on 'Bad': m_Indices[2] = 9 is not one of the 5 vertices"), 1);
}

}  // namespace
