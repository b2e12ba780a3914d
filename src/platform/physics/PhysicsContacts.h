#pragma once
// What the physics world's contact pass keeps between steps; shared by the world's own files only.
#include <cstdint>

#include "platform/core/Object.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"

class btPersistentManifold;

struct PhysicsWorld::TouchPoint {
    std::uint64_t key;
    Collider* first;  // the one that entered the world first
    Collider* second;
    const btPersistentManifold* manifold;
    int point;
    bool firstIsBody0;
    bool trigger;
};

struct PhysicsWorld::Touch {
    std::uint64_t key;
    Ref<Collider> first;
    Ref<Collider> second;
    bool trigger;
};

struct PhysicsWorld::Report {
    enum Kind { TriggerEnter, TriggerExit, CollisionEnter, CollisionExit } kind;
    Ref<Collider> first;
    Ref<Collider> second;
    Collision forFirst;
    Collision forSecond;
};
