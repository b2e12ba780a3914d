// One fixed step of a race-like scene: sphere bodies pushed forward down 4 lanes of static boxes, each
// sampling the floor with 3 downward all-hit rays per step, as racers do. BM_RawBulletStep runs the same
// scene on Bullet directly, so the engine's overhead can be read off as the ratio of the two.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/math/Quat.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace {

constexpr int c_Lanes = 4;
constexpr int c_BoxesPerLane = 150;
constexpr float c_LaneSpacing = 10;
constexpr float c_BoxSpacing = 10;
// Half sizes: BuildEngineScene gives its collider the full size (7, 1, 10), so the two must change
// together. Lanes 7 wide at a spacing of 10 leave gaps of 3.
const btVector3 c_BoxHalfExtents(3.5f, 0.5f, 5);
constexpr float c_SlopeDegrees = 3;  // each box pitched forward, down
constexpr float c_Push = 6;          // m/s² forward
constexpr float c_Radius = 0.5f;
constexpr float c_StepTime = 0.02f;
// 10 * (150 - 10) = 1400, while the last box is centred at z = 1490, so a body that crosses the
// line still has floor under it when the next step sends it back.
constexpr float c_LapEnd = c_BoxSpacing * (c_BoxesPerLane - 10);  // bodies go back to the start past it
constexpr int c_Rays = 3;
constexpr int c_HitBuffer = 6;

// Fall of the floor over one box, 10 * tan(3°) = 0.524. Each box is centred this much lower than
// the one before, which puts the pitched tops in one plane.
float SlopeDrop() { return c_BoxSpacing * std::tan(c_SlopeDegrees * 3.14159265f / 180); }
float LaneX(int lane) { return float(lane) * c_LaneSpacing; }
/// Height of the floor's top at z.
float FloorY(float z) { return -z / c_BoxSpacing * SlopeDrop() + c_BoxHalfExtents.y(); }
// Bodies fill the lanes in turn, then a row 2 further on: body 5 gets lane 1 and z = 2 + 2 * 1 =
// 4. The y of 0 is a placeholder; callers take the height from FloorY.
Vector3 StartOf(int body) { return Vector3(LaneX(body % c_Lanes), 0, 2 + 2.f * float(body / c_Lanes)); }

/// The three floor samples of a racer: origin offset from the body, direction, length.
struct FloorRay {
    Vector3 offset, direction;
    float length;
};
const std::array<FloorRay, c_Rays> c_FloorRays{{
    {{0, 1, 0}, {0, -1, 0}, 1e4f},
    {{0, 1.7f, -1.8f}, {0, -0.4f, 0.6f}, 4},
    {{0, 4, 2}, {0, -1, 0}, 1e4f},
}};

// The engine scene

class Pusher final : public Component {
public:
    int m_Index = 0;
    // Not owned. FixedUpdate uses it unchecked, so it must be set before the first frame.
    Rigidbody* m_Body = nullptr;
    // Running minimum of the hit heights, which puts the hits to use. It starts at 0, and the
    // floor's top drops below that only past z = 9.5.
    float m_Lowest = 0;

    void FixedUpdate() override {
        Vector3 position = transform()->position();
        if (position.z > c_LapEnd) {
            // A body past the end only jumps back: it gets no push and casts no rays in this step.
            // RawScene::Step skips the same work.
            Vector3 start = StartOf(m_Index);
            transform()->SetPosition(Vector3(start.x, FloorY(start.z) + c_Radius + 0.1f, start.z));
            return;
        }
        m_Body->AddForce(Vector3(0, 0, c_Push), ForceMode::Acceleration);
        for (const FloorRay& ray : c_FloorRays) {
            int count = Physics::RaycastNonAlloc(position + ray.offset, ray.direction, m_Hits, ray.length);
            for (int i = 0; i < count; ++i) m_Lowest = std::min(m_Lowest, m_Hits[size_t(i)].point.y);
        }
    }

private:
    std::array<RaycastHit, c_HitBuffer> m_Hits;
};

void BuildEngineScene(int bodies) {
    for (int lane = 0; lane < c_Lanes; ++lane)
        for (int i = 0; i < c_BoxesPerLane; ++i) {
            GameObject* box = GameObject::Create("Floor");
            float z = float(i) * c_BoxSpacing;
            box->transform()->SetPositionAndRotation(Vector3(LaneX(lane), FloorY(z) - c_BoxHalfExtents.y(), z),
                                                     Quat::Euler(c_SlopeDegrees, 0, 0));
            box->AddComponent<BoxCollider>()->SetSize(Vector3(7, 1, 10));
        }
    for (int k = 0; k < bodies; ++k) {
        GameObject* racer = GameObject::Create("Racer");
        Vector3 start = StartOf(k);
        racer->transform()->SetPosition(Vector3(start.x, FloorY(start.z) + c_Radius + 0.1f, start.z));
        racer->AddComponent<SphereCollider>()->SetRadius(c_Radius);
        auto* body = racer->AddComponent<Rigidbody>();
        body->SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
        auto* pusher = racer->AddComponent<Pusher>();
        pusher->m_Index = k;
        pusher->m_Body = body;
    }
}

void BM_FixedStep(benchmark::State& state) {
    Engine engine;
    BuildEngineScene(int(state.range(0)));
    // 50 frames of 0.02 s give the bodies one second to drop the last 0.1 onto the floor and get
    // moving before timing begins.
    for (int i = 0; i < 50; ++i) engine.Frame(c_StepTime);
    for (auto _ : state) engine.Frame(c_StepTime);
}
BENCHMARK(BM_FixedStep)->Arg(1)->Arg(4)->Arg(21)->Unit(benchmark::kMicrosecond);

// The same scene on Bullet alone

/// Keeps up to c_HitBuffer hits, like the engine's all-hit ray cast.
struct RawHits final : btCollisionWorld::RayResultCallback {
    std::array<btScalar, c_HitBuffer> fractions;
    int count = 0;
    // Leaves m_closestHitFraction at 1 until the buffer is full, so Bullet does not shorten the
    // ray at a hit and goes on to report those behind it. Zero then ends the search, which keeps
    // count from running past the array.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool) override {
        fractions[size_t(count++)] = result.m_hitFraction;
        if (count == c_HitBuffer) m_closestHitFraction = 0;
        return m_closestHitFraction;
    }
};

// The world keeps pointers to the dispatcher, broadphase, solver and configuration, so they are
// declared before it and destroyed after it. The floors and bodies come last and are destroyed
// first, so the destructor must take them out of the world beforehand.
struct RawScene {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btBoxShape box{c_BoxHalfExtents};
    btSphereShape sphere{c_Radius};
    std::vector<std::unique_ptr<btCollisionObject>> floors;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    float lowest = 0;

    explicit RawScene(int count) {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false);
        btQuaternion pitch(btVector3(1, 0, 0), c_SlopeDegrees * 3.14159265f / 180);
        for (int lane = 0; lane < c_Lanes; ++lane)
            for (int i = 0; i < c_BoxesPerLane; ++i) {
                auto floor = std::make_unique<btCollisionObject>();
                float z = float(i) * c_BoxSpacing;
                floor->setCollisionShape(&box);
                btVector3 at(LaneX(lane), FloorY(z) - c_BoxHalfExtents.y(), z);
                floor->setWorldTransform(btTransform(pitch, at));
                floor->setFriction(0.6f);
                floor->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
                floor->forceActivationState(ISLAND_SLEEPING);
                world.addCollisionObject(floor.get());
                floors.push_back(std::move(floor));
            }
        btVector3 inertia;
        sphere.calculateLocalInertia(1, inertia);
        for (int k = 0; k < count; ++k) {
            btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &sphere, inertia);
            info.m_friction = 0.6f;
            info.m_linearSleepingThreshold = 0.1f;
            info.m_angularSleepingThreshold = 0.1f;
            info.m_startWorldTransform.setOrigin(Start(k));
            auto body = std::make_unique<btRigidBody>(info);
            body->setDamping(0, 0.05f);
            // Sweeping starts once a body moves more than 0.25 in a step, which at 0.02 s means
            // faster than 12.5 m/s. The swept sphere of 0.45 stays inside the real one.
            body->setCcdMotionThreshold(c_Radius * 0.5f);
            body->setCcdSweptSphereRadius(c_Radius * 0.9f);
            world.addRigidBody(body.get());
            bodies.push_back(std::move(body));
        }
    }

    static btVector3 Start(int k) {
        Vector3 start = StartOf(k);
        return btVector3(start.x, FloorY(start.z) + c_Radius + 0.1f, start.z);
    }

    void Step() {
        for (size_t k = 0; k < bodies.size(); ++k) {
            btRigidBody& body = *bodies[k];
            btVector3 position = body.getWorldTransform().getOrigin();
            if (position.z() > c_LapEnd) {
                body.setWorldTransform(btTransform(body.getWorldTransform().getRotation(), Start(int(k))));
                body.setInterpolationWorldTransform(body.getWorldTransform());
                // Refreshes the broadphase at once, so that the rays of the bodies after this one
                // meet it at its new place.
                world.updateSingleAabb(&body);
                continue;
            }
            // Force is mass times acceleration, hence the division by the inverse mass; this
            // matches ForceMode::Acceleration in Pusher.
            body.applyCentralForce(btVector3(0, 0, c_Push / body.getInvMass()));
            // A force alone does not wake a sleeping body in Bullet.
            body.activate(true);
            for (const FloorRay& ray : c_FloorRays) {
                btVector3 from = position + btVector3(ray.offset.x, ray.offset.y, ray.offset.z);
                // Directions need not be unit vectors (the slanted one is about 0.72 long), so
                // they are normalised first. Hit fractions run along this segment, cut to 2000, so
                // the lerp below needs the same two ends.
                btVector3 to = from + btVector3(ray.direction.x, ray.direction.y, ray.direction.z).normalized() *
                                          std::min(ray.length, 2000.f);
                RawHits hits;
                world.rayTest(from, to, hits);
                for (int i = 0; i < hits.count; ++i)
                    lowest = std::min(lowest, from.lerp(to, hits.fractions[size_t(i)]).y());
            }
        }
        // With 0 substeps Bullet advances by exactly the time given. Otherwise it would save up
        // time against its own 1/60 s step and run one or two steps per call.
        world.stepSimulation(c_StepTime, 0);
    }

    ~RawScene() {
        for (auto& body : bodies) world.removeRigidBody(body.get());
        for (auto& floor : floors) world.removeCollisionObject(floor.get());
    }
};

void BM_RawBulletStep(benchmark::State& state) {
    RawScene scene(int(state.range(0)));
    for (int i = 0; i < 50; ++i) scene.Step();
    for (auto _ : state) scene.Step();
    benchmark::DoNotOptimize(scene.lowest);
}
BENCHMARK(BM_RawBulletStep)->Arg(1)->Arg(4)->Arg(21)->Unit(benchmark::kMicrosecond);

}  // namespace
