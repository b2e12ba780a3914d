#include "platform/ui/EventSystem.h"

#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Toggle.h"

namespace {

// Two buttons of the same size on the same spot; the one added later draws over the other.
class EventSystemTest : public UiTestScene {
protected:
    // The base class goes first, since the canvas it provides is the parent of both buttons.
    void SetUp() override {
        UiTestScene::SetUp();
        m_Bottom = MakeButton(canvas()->gameObject(), "Bottom", m_BottomClicks);
        m_Top = MakeButton(canvas()->gameObject(), "Top", m_TopClicks);
    }

    // The handler keeps a reference to clicks, so the counter has to live for as long as the
    // button can be clicked. The Image is what the pointer hits and what the button tints.
    static Button* MakeButton(GameObject* parent, const std::string& name, int& clicks) {
        RectTransform* rect = AddRect(parent, name, {0, 0}, {300, 120});
        rect->gameObject()->AddComponent<Image>();
        auto* button = rect->gameObject()->AddComponent<Button>();
        button->onClick.SubscribeForever([&clicks] { ++clicks; });
        return button;
    }

    // The flags after the point mean: went down in this step, is held, went up in this step. Tap
    // sets all three, so one Process call makes a whole click; a drag step is false, true, false.
    void Tap(Vector2 point) { events().Process({point, true, true, true}); }
    void Press(Vector2 point) { events().Process({point, true, true, false}); }
    void Release(Vector2 point) { events().Process({point, false, false, true}); }
    EventSystem& events() { return EventSystem::current(); }

    // The buttons reach from x 390 to 690 and from y 900 to 1020 around the centre, so the second
    // point misses both.
    const Vector2 m_Centre{540, 960};
    const Vector2 m_Outside{100, 100};
    Button* m_Bottom = nullptr;
    Button* m_Top = nullptr;
    int m_BottomClicks = 0;
    int m_TopClicks = 0;
};

TEST_F(EventSystemTest, AClickGoesToTheTopmostButton) {
    Tap(m_Centre);
    EXPECT_EQ(m_TopClicks, 1);
    EXPECT_EQ(m_BottomClicks, 0);
    EXPECT_TRUE(events().IsPointerOverGameObject());

    // A tap on empty canvas must also end the hover that the tap before it left behind.
    Tap(m_Outside);
    EXPECT_EQ(m_TopClicks, 1);
    EXPECT_FALSE(events().IsPointerOverGameObject());

    // Draw order is sibling order: moving the bottom button last puts it on top.
    m_Bottom->transform()->SetAsLastSibling();
    Tap(m_Centre);
    EXPECT_EQ(m_BottomClicks, 1);
    EXPECT_EQ(m_TopClicks, 1);
}

TEST_F(EventSystemTest, TheEnginesPointerClicksButtonsAndIsSeenOverTheInterface) {
    // Off the centre, so that a pointer read upside down would miss it.
    m_Top->GetComponent<RectTransform>()->SetAnchoredPosition({0, 400});
    const Vector2 above{m_Centre.x, m_Centre.y - 400};  // window pixels from the top left
    Input& input = m_Engine.System<Input>();
    input.FeedPointer(true, above.x, above.y);
    m_Engine.RunFrames(1);
    EXPECT_TRUE(input.IsPointerOverUi());
    input.FeedPointer(false, above.x, above.y);
    m_Engine.RunFrames(1);
    EXPECT_EQ(m_TopClicks, 1);

    input.FeedPointer(true, m_Outside.x, m_Outside.y);
    m_Engine.RunFrames(1);
    EXPECT_FALSE(input.IsPointerOverUi());
}

TEST_F(EventSystemTest, CanvasGroupsDecideWhatThePointerHitsAndWhatReacts) {
    // The three flags after the text are the setup, the rest is what a tap on the centre must
    // give. overUi stays true where Top lets the pointer through, because Bottom then catches it.
    struct Case {
        const char* what;
        bool interactable;
        bool blocksRaycasts;
        bool raycastTarget;
        int topClicks;
        int bottomClicks;
        bool overUi;
    };
    const Case cases[] = {
        {"a plain top button takes the click", true, true, true, 1, 0, true},
        // A hidden view: nothing of it is hit, the pointer reaches what is behind it.
        {"a group that does not block lets the pointer through", false, false, true, 0, 1, true},
        {"blocking without interaction swallows the click", false, true, true, 0, 0, true},
        {"an image that is no raycast target is not hit", true, true, false, 0, 1, true},
    };
    auto* group = m_Top->gameObject()->AddComponent<CanvasGroup>();
    for (const Case& c : cases) {
        // One group serves all the cases, so every pass sets all three switches and clears both
        // counters; otherwise a case would inherit the state of the one before.
        group->SetInteractable(c.interactable);
        group->SetBlocksRaycasts(c.blocksRaycasts);
        m_Top->GetComponent<Image>()->SetRaycastTarget(c.raycastTarget);
        m_TopClicks = m_BottomClicks = 0;
        Tap(m_Centre);
        EXPECT_EQ(m_TopClicks, c.topClicks) << c.what;
        EXPECT_EQ(m_BottomClicks, c.bottomClicks) << c.what;
        EXPECT_EQ(events().IsPointerOverGameObject(), c.overUi) << c.what;
    }

    // The groups of the parents count too; a group that ignores its parents does not see them.
    group->SetInteractable(true);
    group->SetBlocksRaycasts(true);
    m_Top->GetComponent<Image>()->SetRaycastTarget(true);
    auto* canvasGroup = canvas()->gameObject()->AddComponent<CanvasGroup>();
    // The canvas is the parent of both buttons, so neither can be hit now, although Top's own
    // group still blocks.
    canvasGroup->SetBlocksRaycasts(false);
    m_TopClicks = m_BottomClicks = 0;
    Tap(m_Centre);
    EXPECT_FALSE(events().IsPointerOverGameObject());
    group->SetIgnoreParentGroups(true);
    // The counters run on from the tap before, so a result of 1 also shows that the first tap
    // clicked nothing.
    Tap(m_Centre);
    EXPECT_EQ(m_TopClicks, 1);
    EXPECT_EQ(m_BottomClicks, 0);
}

TEST_F(EventSystemTest, AClickNeedsPressAndReleaseOverTheSameButton) {
    Press(m_Centre);
    EXPECT_TRUE(m_Top->isPressed());
    // Two broken clicks follow each other: pressed on the button but released outside, then
    // pressed outside but released on it. One check covers both, since the counter only grows.
    Release(m_Outside);
    Press(m_Outside);
    Release(m_Centre);
    EXPECT_EQ(m_TopClicks, 0);

    Press(m_Centre);
    // 100 pixels to the right is x 640, still inside the button's edge at 690.
    events().Process({m_Centre + Vector2(100, 0), false, true, false});
    Release(m_Centre + Vector2(100, 0));
    EXPECT_EQ(m_TopClicks, 1) << "moving within the button still clicks";

    m_Top->SetInteractable(false);
    Tap(m_Centre);
    EXPECT_EQ(m_TopClicks, 1);
    EXPECT_EQ(m_BottomClicks, 0) << "a button that is not interactable still covers the one below";
}

TEST_F(EventSystemTest, ALabelOnAButtonPassesTheClickToTheButton) {
    // The caption has the button's full size, so the tapped point lies on the text as well; the
    // count would stay 0 if the label kept the click to itself.
    RectTransform* caption = AddRect(m_Top->gameObject(), "Caption", {0, 0}, {300, 120});
    caption->gameObject()->AddComponent<Label>()->SetText("PLAY");
    Tap(m_Centre);
    EXPECT_EQ(m_TopClicks, 1);
}

TEST_F(EventSystemTest, ButtonsTintTheirGraphicByState) {
    // A lambda, so that each check reads the current colour again.
    auto tint = [&] { return m_Top->GetComponent<Image>()->drawColor(); };
    EXPECT_EQ(tint(), m_Top->colors().normalColor);
    Press(m_Centre);
    EXPECT_EQ(tint(), m_Top->colors().pressedColor);
    Release(m_Centre);
    EXPECT_EQ(tint(), m_Top->colors().highlightedColor) << "the mouse still hovers it";
    auto* group = canvas()->gameObject()->AddComponent<CanvasGroup>();
    // No pointer step comes before the next check, so the disabled tint must show without one, and
    // it must win over the hover that is still in place.
    group->SetInteractable(false);
    EXPECT_EQ(tint(), m_Top->colors().disabledColor);
    // Top is the last sibling and is drawn last, so the final vertex of the canvas belongs to it.
    // This checks that the tint reaches the draw data too.
    const UiCanvasDrawData& data = canvases().BuildDrawData().canvases.front();
    EXPECT_EQ(data.vertices.back().color, m_Top->colors().disabledColor);
}

TEST_F(EventSystemTest, TogglesFlipAndShowTheirMark) {
    RectTransform* rect = AddRect("Toggle", {0, 500}, {100, 100});
    rect->gameObject()->AddComponent<Image>();
    auto* toggle = rect->gameObject()->AddComponent<Toggle>();
    auto* mark = AddRect(rect->gameObject(), "Tick")->gameObject()->AddComponent<Image>();
    toggle->SetGraphic(mark);
    std::vector<bool> values;
    Subscription subscription = toggle->onValueChanged.Subscribe([&](bool on) { values.push_back(on); });

    // 500 units above the centre is y 460 in window pixels, which grow downward.
    Vector2 point(540, 960 - 500);
    // The toggle starts switched on, so the first tap turns it off and the mark fades to alpha 0.
    Tap(point);
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(mark->crossFadeAlpha(), 0);
    Tap(point);
    // The state and the mark change, but no third value may be reported.
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_EQ(values, (std::vector<bool>{false, true}));
    EXPECT_EQ(mark->crossFadeAlpha(), 0);
}

TEST_F(EventSystemTest, EventTriggersReportPressesEvenWithoutInteraction) {
    RectTransform* area = AddRect("TapArea", {0, 0}, {1080, 1920});
    area->SetAnchorMin({0, 0});
    area->SetAnchorMax({1, 1});
    auto* image = area->gameObject()->AddComponent<Image>();
    image->SetColor(Color::clear);
    auto* trigger = area->gameObject()->AddComponent<EventTrigger>();
    int downs = 0, ups = 0;
    Subscription down =
        trigger->Add(EventTriggerType::PointerDown).Subscribe([&](const PointerEventData&) { ++downs; });
    Subscription up = trigger->Add(EventTriggerType::PointerUp).Subscribe([&](const PointerEventData&) { ++ups; });
    // Only interaction is off; the group still blocks raycasts, so the area keeps receiving the
    // pointer.
    area->gameObject()->AddComponent<CanvasGroup>()->SetInteractable(false);

    Press(m_Outside);
    EXPECT_EQ(downs, 1) << "an invisible image still catches the pointer";
    EXPECT_EQ(ups, 0);
    Release(m_Outside);
    EXPECT_EQ(ups, 1);
    // With its entries gone the trigger has nothing to report to, so the next tap leaves downs at
    // 1.
    trigger->triggers.clear();
    Tap(m_Outside);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(m_TopClicks, 0) << "the area covers the buttons";
}

TEST_F(EventSystemTest, AButtonThatDestroysItselfOnClickIsSafe) {
    // The object goes away while its own click is being handled, so the event system must not use
    // it afterwards. The next tap has to find Bottom instead of a remembered target.
    m_Top->onClick.SubscribeForever([this] { Object::DestroyImmediate(m_Top->gameObject()); });
    Tap(m_Centre);
    EXPECT_EQ(m_TopClicks, 1);
    Tap(m_Centre);
    EXPECT_EQ(m_BottomClicks, 1);
}

TEST_F(EventSystemTest, LaterCanvasesWithAHigherSortingOrderAreHitFirst) {
    auto* popUp = GameObject::Create("PopUp")->AddComponent<Canvas>();
    int popUpClicks = 0;
    MakeButton(popUp->gameObject(), "Close", popUpClicks);
    // The pop-up is created later, yet -1 puts it behind the scene's canvas and 1 in front.
    // Sorting order therefore outweighs creation order.
    popUp->SetSortingOrder(-1);
    Tap(m_Centre);
    EXPECT_EQ(m_TopClicks, 1);
    popUp->SetSortingOrder(1);
    Tap(m_Centre);
    EXPECT_EQ(popUpClicks, 1);
    EXPECT_EQ(m_TopClicks, 1);
}

}  // namespace
