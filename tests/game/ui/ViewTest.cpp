/*
 * Pins down how a panel fades, when it accepts input and which events it raises, and how a scale
 * animation comes to its end. The fixture counts the panel's events through subscriptions on its
 * type, while the tests advance frames and read alpha and the input flags from the canvas group.
 * The animation test stands apart, with its own engine and an object wired before it is activated.
 */
#include "game/ui/View.h"

#include <gtest/gtest.h>

#include "game/ui/ScaleAnimation.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"

namespace {
// Passing itself as the template argument gives this panel type its own set of static events,
// separate from those of other views.
class TestPanel : public View<TestPanel> {};

/// One panel and counters of its three events.
class ViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Panel = GameObject::Create("Panel")->AddComponent<TestPanel>();
        m_Subscriptions[0] = TestPanel::OnShow.Subscribe([this] { ++m_Shown; });
        m_Subscriptions[1] = TestPanel::OnHide.Subscribe([this] { ++m_Hidden; });
        m_Subscriptions[2] = TestPanel::OnTransitionFinished.Subscribe([this] { ++m_Finished; });
    }
    CanvasGroup& Group() const { return *m_Panel->m_Group; }
    void Seconds(float seconds) { m_Engine.RunFrames(int(seconds * 60 + 0.5f)); }

    Engine m_Engine;
    TestPanel* m_Panel = nullptr;
    Subscription m_Subscriptions[3];
    int m_Shown = 0, m_Hidden = 0, m_Finished = 0;
};

TEST_F(ViewTest, APanelStartsHiddenAndTakesInputOnlyOnceAFadeInEnds) {
    EXPECT_FALSE(m_Panel->Visible());
    EXPECT_EQ(Group().alpha(), 0);
    EXPECT_FALSE(Group().blocksRaycasts());
    m_Panel->Show();
    // Nine frames are half of a 0.3 s fade, hence an alpha near 0.5 while input is still refused.
    Seconds(0.15f);
    EXPECT_NEAR(Group().alpha(), 0.5f, 0.05f);
    EXPECT_FALSE(Group().interactable());
    EXPECT_FALSE(Group().blocksRaycasts());
    Seconds(0.2f);
    EXPECT_EQ(Group().alpha(), 1);
    EXPECT_TRUE(Group().interactable());
    EXPECT_TRUE(Group().blocksRaycasts());
    EXPECT_EQ(m_Shown, 1);
    EXPECT_EQ(m_Finished, 1);
}

TEST_F(ViewTest, HideAndShowByState) {
    // Hiding a hidden panel starts no fade but still tells.
    m_Panel->Hide();
    EXPECT_FALSE(m_Panel->InTransition());
    EXPECT_EQ(m_Hidden, 1);
    // Showing a visible panel fades it in again from transparent.
    m_Panel->Show();
    Seconds(0.5f);
    m_Panel->Show();
    // A fade started again from 0 stands near 0.17 after three frames; a panel left opaque would
    // still read 1.
    Seconds(0.05f);
    EXPECT_LT(Group().alpha(), 0.3f);
    EXPECT_FALSE(Group().interactable());
    // Hiding while fading in fades out; hiding again while fading out keeps that fade.
    m_Panel->Hide();
    Seconds(0.15f);
    // Kept for comparison: after the second Hide the alpha must go on falling below this value,
    // which a fade begun again from opaque would not do.
    const float halfway = Group().alpha();
    m_Panel->Hide();
    Seconds(0.05f);
    EXPECT_LT(Group().alpha(), halfway);
    Seconds(0.2f);
    EXPECT_EQ(Group().alpha(), 0);
    // Each of the three Hide calls raised the event: on the hidden panel, during the fade-in and
    // during the fade-out.
    EXPECT_EQ(m_Hidden, 3);
}

TEST_F(ViewTest, AFadeOfNoDurationEndsOnTheNextFrame) {
    m_Panel->m_FadeInDuration = 0;
    m_Panel->Show();
    // Even a fade of zero length is in transition until a frame has run, so code must not expect
    // input to work directly after Show.
    EXPECT_TRUE(m_Panel->InTransition());
    m_Engine.RunFrames(1);
    EXPECT_FALSE(m_Panel->InTransition());
    EXPECT_EQ(Group().alpha(), 1);
    EXPECT_TRUE(Group().blocksRaycasts());
}

TEST(ScaleAnimationTest, EndsOnTheCurvesLastValueOnEveryAxisUnlessItLoops) {
    Engine engine;
    GameObject* object = GameObject::Create("Badge");
    object->SetActive(false);
    auto* pop = object->AddComponent<ScaleAnimation>();
    pop->duration = 0;  // taken from the curve's last key
    // The curve climbs from 0 to 2 over half a second, so 2 is the value to end on and 0.5 the
    // duration to be taken over.
    pop->curve = AnimationCurve({{0, 0, 0, 0}, {0.5f, 2, 0, 0}});
    pop->ignoreY = true;
    object->transform()->SetLocalScale({1, 5, 1});
    object->SetActive(true);
    // A quarter of a second, the middle of the curve; the 30 frames after it bring the total to
    // 0.75 s, past the end.
    engine.RunFrames(15);
    EXPECT_EQ(object->transform()->localScale().y, 5) << "an ignored axis is left alone while it runs";
    engine.RunFrames(30);
    EXPECT_EQ(pop->duration, 0.5f);
    // The y axis kept its 5 during the run, yet the end writes 2 to it as well.
    EXPECT_EQ(object->transform()->localScale(), Vector3(2, 2, 2));

    pop->loop = true;
    object->transform()->SetLocalScale({1, 1, 1});
    pop->Play();
    // Two seconds are four lengths of the curve, so an animation that stopped by itself would have
    // done so.
    engine.RunFrames(120);
    EXPECT_NE(object->transform()->localScale(), Vector3(2, 2, 2)) << "a loop never ends by itself";
    // Disabling is what ends a loop, and it also leaves the curve's last value on all three axes.
    pop->SetEnabled(false);
    engine.RunFrames(2);
    EXPECT_EQ(object->transform()->localScale(), Vector3(2, 2, 2));
}
}  // namespace
