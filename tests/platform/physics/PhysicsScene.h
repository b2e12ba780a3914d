/*
 * Provides the shared fixture for physics tests: an engine, builders for boxes and balls, and a
 * recorder for contact callbacks. A test builds its objects, calls Step to advance the simulation,
 * then reads transforms, bodies or a ContactLog. Builders place the transform before adding
 * components, so a collider or body is created where it belongs.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Quat.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

/// Records the physics callbacks its object receives, as "Kind other-name" lines.
class ContactLog final : public Component {
public:
    std::vector<std::string> m_Events;
    // Filled on collision enter only, so its indices do not match those of m_Events once exits or
    // triggers are recorded.
    std::vector<Collision> m_Collisions;

    void OnTriggerEnter(Collider* other) override { m_Events.push_back("TriggerEnter " + other->name()); }
    void OnTriggerExit(Collider* other) override { m_Events.push_back("TriggerExit " + other->name()); }
    void OnCollisionEnter(const Collision& collision) override {
        m_Events.push_back("CollisionEnter " + collision.collider->name());
        m_Collisions.push_back(collision);
    }
    void OnCollisionExit(const Collision& collision) override {
        m_Events.push_back("CollisionExit " + collision.collider->name());
    }
};

/// A fresh engine with helpers for tiny physics scenes.
class PhysicsScene : public ::testing::Test {
protected:
    /// A static box (or a dynamic one with a mass).
    GameObject* AddBox(const std::string& name, const Vector3& position, const Vector3& size,
                       const Vector3& euler = Vector3(0), float mass = 0) {
        GameObject* object = GameObject::Create(name);
        object->transform()->SetPositionAndRotation(position, Quat::Euler(euler));
        object->AddComponent<BoxCollider>()->SetSize(size);
        // A mass of zero or less adds no Rigidbody at all, which is what makes the box static.
        if (mass > 0) object->AddComponent<Rigidbody>()->SetMass(mass);
        return object;
    }

    /// A dynamic ball.
    GameObject* AddBall(const std::string& name, const Vector3& position, float radius = 0.5f, float mass = 1) {
        GameObject* object = GameObject::Create(name);
        object->transform()->SetPosition(position);
        object->AddComponent<SphereCollider>()->SetRadius(radius);
        object->AddComponent<Rigidbody>()->SetMass(mass);
        return object;
    }

    // Each frame lasts exactly one fixed step, so frames and physics steps stay one to one.
    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) m_Engine.Frame(Time::fixedDeltaTime());
    }

    Engine m_Engine;
};
