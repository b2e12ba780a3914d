/*
 * Checks searches for components by type, both on a single object and across the scene. A small
 * class family gives a base, a derived class and an interface outside the component tree, so one
 * component has to answer to several types. Tests create, disable, copy and destroy components
 * between searches, so results must follow those changes and not an earlier answer.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Transform.h"

namespace {
// Does not derive from Component; the virtual destructor makes it polymorphic.
class Steering {
public:
    virtual ~Steering() = default;
};
class Racer : public Component {};
class Driven : public Racer, public Steering {};
class Scenery : public Component {};

/// Look-ups through the per-type index: bases and interfaces, creation order, objects outside a scene,
/// and components that come and go between questions.
class LookUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Engine.RegisterScene(0, "Test", [] {});
        m_Engine.LoadSceneNow(0);
    }
    Engine m_Engine;
};

TEST_F(LookUpTest, FindsDerivedTypesThroughTheirBasesInCreationOrder) {
    Racer* first = GameObject::Create("a")->AddComponent<Racer>();
    GameObject* b = GameObject::Create("b");
    // A component of an unrelated type stands ahead of the wanted one, so a search has to test
    // types and not take the first entry.
    b->AddComponent<Scenery>();
    Driven* second = b->AddComponent<Driven>();

    EXPECT_EQ(FindObjectOfType<Racer>(), first);
    EXPECT_EQ(FindObjectsOfType<Racer>(), (std::vector<Racer*>{first, second}));
    EXPECT_EQ(FindObjectOfType<Driven>(), second);
    EXPECT_EQ(b->GetComponent<Racer>(), second);
    // Steering is the second base of Driven and may lie at another address, so the lookup must
    // hand back a converted pointer. The cast gives the right one to compare with.
    EXPECT_EQ(b->GetComponent<Steering>(), static_cast<Steering*>(second)) << "an interface beside Component";
    EXPECT_EQ(b->GetComponent<Transform>(), b->transform());
    // A plain Racer is no Driven: the match works from derived to base, not the other way.
    EXPECT_EQ(first->GetComponent<Driven>(), nullptr);
}

TEST_F(LookUpTest, ForgetsDestroyedComponentsAndIgnoresTemplatesOutsideTheScene) {
    auto prefab = GameObject::CreateDetached("prefab");
    prefab->AddComponent<Driven>();
    EXPECT_EQ(FindObjectOfType<Racer>(true), nullptr) << "a template is in no scene";

    // Copying a detached template puts the copy into the scene, so it is counted from here on
    // while the template is not.
    GameObject* copy = Instantiate(prefab.get());
    Racer* late = GameObject::Create("late")->AddComponent<Racer>();
    EXPECT_EQ(FindObjectsOfType<Racer>().size(), 2u);

    copy->SetActive(false);
    EXPECT_EQ(FindObjectOfType<Racer>(), late);
    // With inactive objects included, the copy comes first again because it was created before
    // late.
    EXPECT_EQ(FindObjectOfType<Racer>(true), copy->GetComponent<Racer>());

    Object::DestroyImmediate(copy);
    // One component has left at once and the other leaves with the frame; searches by base and by
    // derived type must both come up empty.
    Object::Destroy(late);
    m_Engine.RunFrames(1);
    EXPECT_EQ(FindObjectOfType<Racer>(true), nullptr);
    EXPECT_EQ(FindObjectsOfType<Driven>(true).size(), 0u);
    EXPECT_NE(prefab->GetComponent<Driven>(), nullptr);
}
}  // namespace
