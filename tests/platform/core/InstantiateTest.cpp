/*
 * Checks how Instantiate copies an object tree: references into the tree must point at the copy,
 * references out of it must stay, and Awake must run on the copy as on a new object. A small
 * component carries the references and lists them in Visit, and the tests compare its fields in
 * original and copy.
 */
#include "platform/core/Instantiate.h"

#include <gtest/gtest.h>

#include "platform/core/Archive.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"

namespace {
/// Holds references of every kind the copier must remap or keep.
class Linker : public Component {
public:
    Ref<GameObject> m_Target;
    Ref<Linker> m_Peer;
    // Points inside and outside the tree can be mixed in one list, so remapping has to work
    // element by element.
    std::vector<Ref<Transform>> m_Points;
    float m_Speed = 0;
    int awakeCount = 0;  // not serialized: a copy starts from its own Awake

    void Awake() override { ++awakeCount; }
    // Lists the fields that a copy takes over. A member left out, like the awake counter, starts
    // with its default.
    void Visit(Archive& archive) override {
        archive.Field("m_Target", m_Target);
        archive.Field("m_Peer", m_Peer);
        archive.Field("m_Points", m_Points);
        archive.Field("m_Speed", m_Speed);
    }
};

class InstantiateTest : public ::testing::Test {
protected:
    InstantiateTest() {
        m_Engine.RegisterScene(0, "Test", [] {});
        // Objects need a loaded scene to live in, so an empty one is loaded before each test body.
        m_Engine.LoadSceneNow(0);
    }
    Engine m_Engine;
};

TEST_F(InstantiateTest, ReferencesInsideTheTreeFollowTheCopyAndOthersStay) {
    GameObject* outside = GameObject::Create("outside");
    GameObject* root = GameObject::Create("root");
    GameObject* child = GameObject::Create("child");
    child->transform()->SetParent(root->transform());
    child->transform()->SetLocalPosition({1, 2, 3});
    auto* rootLinker = root->AddComponent<Linker>();
    auto* childLinker = child->AddComponent<Linker>();
    rootLinker->m_Target = child;
    rootLinker->m_Peer = childLinker;
    // The first point lies inside the copied tree and the second outside it, so only the first may
    // change.
    rootLinker->m_Points = {child->transform(), outside->transform()};
    rootLinker->m_Speed = 4.5f;
    childLinker->m_Target = outside;

    // The quaternion is the identity, with w first, so the child ends up at (10, 0, 0) + (1, 2,
    // 3).
    GameObject* copy = Instantiate(root, Vector3{10, 0, 0}, Quaternion{1, 0, 0, 0});
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "root(Clone)");
    // Only the root's name gets the "(Clone)" suffix; the child is still found by its old name.
    GameObject* copiedChild = copy->transform()->Find("child")->gameObject();
    auto* copiedLinker = copy->GetComponent<Linker>();
    EXPECT_EQ(copiedLinker->m_Target.get(), copiedChild);
    EXPECT_EQ(copiedLinker->m_Peer.get(), copiedChild->GetComponent<Linker>());
    EXPECT_EQ(copiedLinker->m_Points[0].get(), copiedChild->transform());
    EXPECT_EQ(copiedLinker->m_Points[1].get(), outside->transform());
    EXPECT_EQ(copiedChild->GetComponent<Linker>()->m_Target.get(), outside);
    EXPECT_FLOAT_EQ(copiedLinker->m_Speed, 4.5f);
    EXPECT_EQ(copiedLinker->awakeCount, 1);
    EXPECT_EQ(copiedChild->transform()->position(), (Vector3{11, 2, 3}));
}

TEST_F(InstantiateTest, InactiveOriginalGivesAnInactiveCopyThatAwakesOnActivation) {
    GameObject* original = GameObject::Create("template");
    original->AddComponent<Linker>();
    // The original has already awoken by now. The copy is made inactive, so its own Awake waits
    // until SetActive below.
    original->SetActive(false);
    GameObject* parent = GameObject::Create("parent");
    GameObject* copy = Instantiate(original, parent->transform());
    EXPECT_EQ(copy->transform()->parent(), parent->transform());
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(copy->GetComponent<Linker>()->awakeCount, 0);
    copy->SetActive(true);
    EXPECT_EQ(copy->GetComponent<Linker>()->awakeCount, 1);
}

TEST_F(InstantiateTest, CopyingAComponentAnswersTheCopysCounterpart) {
    GameObject* root = GameObject::Create("root");
    GameObject* child = GameObject::Create("child");
    child->transform()->SetParent(root->transform());
    auto* original = child->AddComponent<Linker>();
    // Given a component, Instantiate copies the object that holds it and returns the matching
    // component there. The copy starts at the child, not at the root above it.
    Linker* copy = Instantiate(original);
    EXPECT_NE(copy, original);
    EXPECT_EQ(copy->gameObject()->name(), "child(Clone)");
}
}  // namespace

REGISTER_COMPONENT(Linker)
