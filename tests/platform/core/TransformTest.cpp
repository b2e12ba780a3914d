#include "platform/core/Transform.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/math/Quat.h"

namespace {
/// A root, a child 1 m ahead of it and a leaf 1 m right of the child, in a scene of their own.
struct Chain {
    Chain() {
        engine.RegisterScene(0, "Test", [] {});
        engine.LoadSceneNow(0);
        root = GameObject::Create("root")->transform();
        child = GameObject::Create("child")->transform();
        leaf = GameObject::Create("leaf")->transform();
        child->SetParent(root);
        leaf->SetParent(child);
        child->SetLocalPosition(Vector3(0, 0, 1));
        leaf->SetLocalPosition(Vector3(1, 0, 0));
    }
    Engine engine;
    Transform *root = nullptr, *child = nullptr, *leaf = nullptr;
};

// World poses are remembered per world version: every write that moves an object, any of its ancestors,
// or moves it to another parent, must show in the next read of the leaf.
TEST(TransformTest, CachedWorldPoseFollowsEveryWriteUpTheChain) {
    struct Case {
        const char* write;
        std::function<void(Chain&)> apply;
        Vector3 leafPosition;
    };
    const Case cases[] = {
        {"root moves", [](Chain& c) { c.root->SetPosition(Vector3(0, 5, 0)); }, Vector3(1, 5, 1)},
        {"root turns 90 about Y", [](Chain& c) { c.root->SetRotation(Quat::Euler(Vector3(0, 90, 0))); },
         Vector3(1, 0, -1)},
        {"child scales", [](Chain& c) { c.child->SetLocalScale(Vector3(2)); }, Vector3(2, 0, 1)},
        {"leaf moves to the root", [](Chain& c) { c.leaf->SetParent(c.root, false); }, Vector3(1, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.write);
        Chain chain;
        EXPECT_EQ(chain.leaf->position(), Vector3(1, 0, 1));  // remembered now
        c.apply(chain);
        const Vector3 after = chain.leaf->position();
        EXPECT_NEAR(glm::distance(after, c.leafPosition), 0, 1e-5f);
        const Vector3 fromMatrix = Vector3(chain.leaf->localToWorldMatrix() * Vector4(0, 0, 0, 1));
        EXPECT_NEAR(glm::distance(fromMatrix, after), 0, 1e-5f);
        EXPECT_EQ(chain.leaf->rotation(), chain.leaf->parent()->rotation() * chain.leaf->localRotation());
    }
}

// Engine systems (physics, renderers) skip an object whose world version has not moved. A write must move the
// version of every descendant read before, also one read for the first time after writes, and also one moved
// under a parent nobody had read.
TEST(TransformTest, WorldVersionMovesForEveryReaderBelowAWrite) {
    struct Case {
        const char* write;
        std::function<void(Chain&, Transform& other)> before;  // runs after the leaf's version is read
        std::function<void(Chain&, Transform& other)> apply;
        Vector3 leafPosition;
    };
    const Case cases[] = {
        {"root moves", [](Chain&, Transform&) {}, [](Chain& c, Transform&) { c.root->SetPosition(Vector3(0, 5, 0)); },
         Vector3(1, 5, 1)},
        {"root moves and turns at once", [](Chain&, Transform&) {},
         [](Chain& c, Transform&) { c.root->SetPositionAndRotation(Vector3(0, 5, 0), Quat::Euler(Vector3(0, 90, 0))); },
         Vector3(1, 5, -1)},
        {"grandparent of a new parent, neither ever read, moves",
         [](Chain& c, Transform& other) { c.leaf->SetParent(&other, false); },
         [](Chain&, Transform& other) { other.parent()->SetLocalPosition(Vector3(3, 0, 0)); }, Vector3(4, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.write);
        Chain chain;
        // A branch of its own, put together detached so that no pose in it is ever read.
        std::unique_ptr<GameObject> grand = GameObject::CreateDetached("grand");
        std::unique_ptr<GameObject> branch = GameObject::CreateDetached("other");
        Transform& other = *branch->transform();
        Engine::Attach(std::move(branch), grand.get());
        Engine::Attach(std::move(grand), nullptr);
        c.before(chain, other);
        const std::uint32_t read = chain.leaf->worldVersion();
        c.apply(chain, other);
        EXPECT_NE(chain.leaf->worldVersion(), read);
        EXPECT_NEAR(glm::distance(chain.leaf->position(), c.leafPosition), 0, 1e-5f);
    }
    // Never read until the root has moved twice: the first read is already the moved pose.
    Chain unread;
    unread.root->SetPosition(Vector3(0, 2, 0));
    unread.root->SetPosition(Vector3(0, 4, 0));
    EXPECT_NEAR(glm::distance(unread.leaf->position(), Vector3(1, 4, 1)), 0, 1e-5f);
}
}  // namespace
