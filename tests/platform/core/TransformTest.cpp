#include <gtest/gtest.h>

#include <functional>

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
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
}  // namespace
