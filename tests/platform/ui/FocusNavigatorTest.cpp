#include "platform/ui/FocusNavigator.h"

#include <string>
#include <vector>

#include "UiTestScene.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace {

/// A menu as the game lays them out: a row of two buttons at the top, PLAY in the middle, one at the bottom.
class FocusNavigatorTest : public UiTestScene {
protected:
    void SetUp() override {
        UiTestScene::SetUp();
        AddButton("Shop", {-200, 800});
        AddButton("Settings", {200, 800});
        AddButton("Play", {0, 0})->gameObject()->AddComponent<DefaultFocus>();
        AddButton("Privacy", {0, -800});
    }

    Button* AddButton(const std::string& name, Vector2 position, GameObject* parent = nullptr) {
        RectTransform* rect =
            UiTestScene::AddRect(parent ? parent : canvas()->gameObject(), name, position, {300, 120});
        rect->gameObject()->AddComponent<Image>();
        auto* button = rect->gameObject()->AddComponent<Button>();
        button->onClick.SubscribeForever([this, name] { m_Clicked.push_back(name); });
        return button;
    }

    /// Presses a key for one frame and lets it go in the next.
    void Key(KeyCode key) {
        Input& input = m_Engine.System<Input>();
        input.FeedKey(key, true);
        m_Engine.Frame(1.f / 60);
        input.FeedKey(key, false);
        m_Engine.Frame(1.f / 60);
    }

    std::string Focused() {
        const Selectable* focused = m_Engine.System<FocusNavigator>().focused();
        return focused ? focused->gameObject()->name() : "none";
    }

    std::vector<std::string> m_Clicked;
};

TEST_F(FocusNavigatorTest, KeysWalkTheButtonsInOrderAndPressTheFocusedOne) {
    m_Engine.System<FocusNavigator>().Refresh();
    EXPECT_EQ(Focused(), "Play") << "the screen's default focus";
    struct Step {
        KeyCode key;
        const char* focused;
    };
    const Step steps[] = {
        {KeyCode::Tab, "Privacy"},  // reading order: the row at the top, PLAY, then the bottom
        {KeyCode::Tab, "Shop"},     // and round again
        {KeyCode::Right, "Settings"}, {KeyCode::Right, "Settings"},  // nothing further that way
        {KeyCode::Down, "Play"},      {KeyCode::Down, "Privacy"},
        {KeyCode::Up, "Play"},        {KeyCode::Up, "Shop"},  // the nearer of the two above, the left one on a tie
    };
    for (const Step& step : steps) {
        Key(step.key);
        EXPECT_EQ(Focused(), step.focused) << "after key " << int(step.key);
    }
    Key(KeyCode::Return);
    Key(KeyCode::Space);
    EXPECT_EQ(m_Clicked, (std::vector<std::string>{"Shop", "Shop"}));
    EXPECT_FALSE(m_Engine.System<Input>().pointerHeld()) << "the keys pressed the focus, not the pointer";
}

TEST_F(FocusNavigatorTest, APopUpTakesTheFocusAndItsBackActionTakesEscUntilItCloses) {
    m_Engine.System<FocusNavigator>().Refresh();
    int unanswered = 0;
    Subscription back = m_Engine.System<FocusNavigator>().onBackUnanswered.Subscribe([&] { ++unanswered; });
    Key(KeyCode::Escape);
    EXPECT_EQ(unanswered, 1) << "no pop-up: the game decides what Esc means";

    // A full-screen backdrop over the menu, with its own buttons.
    RectTransform* popUp = UiTestScene::AddRect("PopUp", {0, 0}, {1080, 1920});
    popUp->gameObject()->AddComponent<Image>();
    AddButton("Ok", {0, 200}, popUp->gameObject());
    Button* close = AddButton("Close", {0, -200}, popUp->gameObject());
    close->gameObject()->AddComponent<BackAction>();
    close->onClick.SubscribeForever([popUp] { popUp->gameObject()->SetActive(false); });
    Key(KeyCode::Tab);
    const std::vector<Selectable*>& focusable = m_Engine.System<FocusNavigator>().focusable();
    ASSERT_EQ(focusable.size(), 2u) << "the menu under the pop-up cannot be reached";
    EXPECT_EQ(Focused(), "Close");

    Key(KeyCode::Escape);
    EXPECT_EQ(m_Clicked, std::vector<std::string>{"Close"});
    EXPECT_EQ(unanswered, 1);
    Key(KeyCode::Tab);
    EXPECT_EQ(m_Engine.System<FocusNavigator>().focusable().size(), 4u) << "the menu is back";
}

TEST_F(FocusNavigatorTest, WithNothingToFocusThePressKeysPressThePointerAndAKeyThatStartedARaceDoesNotWalk) {
    Input& input = m_Engine.System<Input>();
    m_Engine.System<FocusNavigator>().Refresh();
    input.FeedKey(KeyCode::Return, true);  // pressed on the menu...
    m_Engine.Frame(1.f / 60);
    EXPECT_EQ(m_Clicked, std::vector<std::string>{"Play"});
    canvas()->gameObject()->SetActive(false);  // ... the menu goes, the race begins
    m_Engine.System<FocusNavigator>().Refresh();
    m_Engine.Frame(1.f / 60);
    EXPECT_FALSE(input.pointerHeld()) << "still held from the menu";
    input.FeedKey(KeyCode::Return, false);
    m_Engine.Frame(1.f / 60);
    input.FeedKey(KeyCode::Space, true);
    m_Engine.Frame(1.f / 60);
    EXPECT_TRUE(input.pointerDown());
    EXPECT_TRUE(input.pointerHeld()) << "a new press walks";
}

}  // namespace
