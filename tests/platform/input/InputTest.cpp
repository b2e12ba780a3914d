/*
 * Feeds pointer, touch and key events to Input and checks the state it shows after each engine
 * frame. The fixture owns an Engine and takes Input from it as a system; a test feeds events,
 * calls Frame to latch them, then reads the result. That order matters, since a fed event stays
 * invisible until the next frame. The screen size is shared by the process, so the fixture sets it
 * on construction and sets another size when it is destroyed.
 */
#include "platform/input/Input.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"

namespace {

/// The primary pointer's state in one frame.
struct Latched {
    // These are not exclusive: a press and release inside one frame gives down and up together,
    // with held false.
    bool down, held, up;
    bool operator==(const Latched&) const = default;
};

// Lets a failed EXPECT_EQ print the three flags by name. It sits in the same namespace as Latched
// so that gtest finds it by argument lookup.
std::ostream& operator<<(std::ostream& out, const Latched& l) {
    return out << "{down " << l.down << ", held " << l.held << ", up " << l.up << "}";
}

class InputTest : public ::testing::Test {
protected:
    InputTest() : m_Input(m_Engine.System<Input>()) { Screen::SetSize({400, 800}); }
    ~InputTest() override { Screen::SetSize({540, 960}); }

    Latched Frame() {
        m_Engine.Frame(1.f / 60.f);
        return {m_Input.pointerDown(), m_Input.pointerHeld(), m_Input.pointerUp()};
    }

    // Declared before m_Input, which is initialised from it; members are built in declaration
    // order.
    Engine m_Engine;
    Input& m_Input;
};

TEST_F(InputTest, PrimaryPressIsLatchedPerFrame) {
    using Feed = std::function<void(Input&)>;
    // The two lists run in parallel: the feed at index f goes in before frame f, and expected[f]
    // is compared after it, so they need equal lengths.
    struct Case {
        const char* what;
        std::vector<Feed> framesOfFeeds;  // fed before each frame
        std::vector<Latched> expected;
    };
    const Feed mouseDown = [](Input& i) { i.FeedPointer(true, 10, 10); };
    const Feed mouseUp = [](Input& i) { i.FeedPointer(false, 10, 10); };
    // A frame without events shows that down and up last one frame while held carries on.
    const Feed nothing = [](Input&) {};
    const Case cases[] = {
        {"press, hold, release",
         {mouseDown, nothing, mouseUp, nothing},
         {{true, true, false}, {false, true, false}, {false, false, true}, {false, false, false}}},
        {"press and release within one frame",
         {[](Input& i) {
              // Both events arrive before the frame, and neither may be lost although the pointer
              // ends up released.
              i.FeedPointer(true, 1, 1);
              i.FeedPointer(false, 1, 1);
          },
          nothing},
         {{true, false, true}, {false, false, false}}},
        {"Space presses",
         {[](Input& i) { i.FeedKey(KeyCode::Space, true); }, [](Input& i) { i.FeedKey(KeyCode::Space, false); }},
         {{true, true, false}, {false, false, true}}},
        {"Enter presses, auto-repeat does not press again",
         {[](Input& i) { i.FeedKey(KeyCode::Return, true); }, [](Input& i) { i.FeedKey(KeyCode::Return, true); },
          [](Input& i) { i.FeedKey(KeyCode::Return, false); }},
         {{true, true, false}, {false, true, false}, {false, false, true}}},
        {"keypad Enter presses", {[](Input& i) { i.FeedKey(KeyCode::KeypadEnter, true); }}, {{true, true, false}}},
        {"Escape does not press", {[](Input& i) { i.FeedKey(KeyCode::Escape, true); }}, {{false, false, false}}},
        {"mouse and Space overlapping make one press and one release",
         {mouseDown, [](Input& i) { i.FeedKey(KeyCode::Space, true); }, mouseUp,
          [](Input& i) { i.FeedKey(KeyCode::Space, false); }},
         {{true, true, false}, {false, true, false}, {false, true, false}, {false, false, true}}},
        {"a release with nothing held is no release", {mouseUp}, {{false, false, false}}},
        {"losing focus releases what is held",
         {[](Input& i) {
              // A finger and a key hold the press together, yet ReleaseAll must give a single
              // release.
              i.FeedTouch(7, true, 5, 5);
              i.FeedKey(KeyCode::Space, true);
          },
          [](Input& i) { i.ReleaseAll(); }},
         {{true, true, false}, {false, false, true}}},
    };
    for (const Case& c : cases) {
        // The cases share one Input, and some end with a key still held. ReleaseAll lets go of it,
        // and the extra frame uses up the release so that it does not show in the next case's
        // first frame.
        m_Input.ReleaseAll();
        Frame();
        for (size_t f = 0; f < c.framesOfFeeds.size(); ++f) {
            c.framesOfFeeds[f](m_Input);
            EXPECT_EQ(Frame(), c.expected[f]) << c.what << ", frame " << f;
        }
    }
}

TEST_F(InputTest, FeedsWaitForTheNextFrame) {
    Frame();
    m_Input.FeedPointer(true, 100, 200);
    // The feed has not been latched yet, so flags and position still show the previous frame.
    EXPECT_FALSE(m_Input.pointerDown());
    EXPECT_FALSE(m_Input.pointerHeld());
    EXPECT_EQ(m_Input.pointerPosition(), Vector2(0, 0));
    Frame();
    EXPECT_TRUE(m_Input.pointerDown());
}

TEST_F(InputTest, PositionInPixelsFromTheBottomLeftAndAsAFraction) {
    // Feeds count y from the top, while pointerPosition counts from the bottom: 800 - 200 = 600.
    // The fractions are 100 / 400 = 0.25 and 600 / 800 = 0.75.
    m_Input.FeedPointerMove(100, 200);
    Frame();
    EXPECT_EQ(m_Input.pointerPosition(), Vector2(100, 600));
    EXPECT_EQ(m_Input.pointerFraction(), Vector2(0.25f, 0.75f));
    // The flip and the fraction must use the new size: 1600 - 400 = 1200, and 1200 / 1600 is again
    // 0.75.
    Screen::SetSize({200, 1600});
    m_Input.FeedPointer(true, 50, 400);
    Frame();
    EXPECT_EQ(m_Input.pointerPosition(), Vector2(50, 1200));
    EXPECT_EQ(m_Input.pointerFraction(), Vector2(0.25f, 0.75f));
    EXPECT_EQ(m_Input.screenSize(), Vector2Int(200, 1600));
}

TEST_F(InputTest, FirstFingerIsThePrimaryPointer) {
    // Both fingers land in the same frame; the one fed first becomes primary, at 800 - 790 = 10
    // from the bottom.
    m_Input.FeedTouch(1, true, 10, 790);
    m_Input.FeedTouch(2, true, 300, 100);
    EXPECT_EQ(Frame(), (Latched{true, true, false}));
    EXPECT_EQ(m_Input.pointerPosition(), Vector2(10, 10));

    m_Input.FeedTouch(2, true, 310, 100);  // the second finger moving is ignored
    m_Input.FeedTouch(1, true, 20, 780);
    EXPECT_EQ(Frame(), (Latched{false, true, false}));
    EXPECT_EQ(m_Input.pointerPosition(), Vector2(20, 20));

    m_Input.FeedTouch(1, false, 20, 780);  // the primary lifts while the second stays down
    // The press ends with its own finger. The second finger is still down but does not take over,
    // so held turns false, and lifting it later is no release either.
    EXPECT_EQ(Frame(), (Latched{false, false, true}));
    m_Input.FeedTouch(2, false, 310, 100);
    EXPECT_EQ(Frame(), (Latched{false, false, false}));

    m_Input.FeedTouch(3, true, 40, 760);  // a new finger becomes primary
    EXPECT_EQ(Frame(), (Latched{true, true, false}));
    EXPECT_EQ(m_Input.pointerPosition(), Vector2(40, 40));
}

TEST_F(InputTest, KeysDownHeldAndUp) {
    m_Input.FeedKey(KeyCode::F1, true);
    Frame();
    EXPECT_TRUE(m_Input.GetKeyDown(KeyCode::F1));
    EXPECT_TRUE(m_Input.GetKey(KeyCode::F1));
    EXPECT_FALSE(m_Input.GetKeyDown(KeyCode::Escape));
    Frame();
    // GetKeyDown is true for the one frame that latched the press, while GetKey stays true until
    // the release is latched.
    EXPECT_FALSE(m_Input.GetKeyDown(KeyCode::F1));
    EXPECT_TRUE(m_Input.GetKey(KeyCode::F1));
    m_Input.FeedKey(KeyCode::F1, false);
    Frame();
    EXPECT_TRUE(m_Input.GetKeyUp(KeyCode::F1));
    EXPECT_FALSE(m_Input.GetKey(KeyCode::F1));
}

TEST_F(InputTest, OverUiIsWhatTheUiAnswers) {
    EXPECT_FALSE(m_Input.IsPointerOverUi());
    m_Input.FeedPointerMove(10, 10);
    Frame();
    // The query reads the latched position when asked: a feed at y = 10 becomes 790, over the
    // limit of 700, and one at 400 stays 400, under it.
    m_Input.SetPointerOverUiQuery([this] { return m_Input.pointerPosition().y > 700; });
    EXPECT_TRUE(m_Input.IsPointerOverUi());
    m_Input.FeedPointerMove(10, 400);
    Frame();
    EXPECT_FALSE(m_Input.IsPointerOverUi());
    // An empty query counts as not over the UI, the same as before one was set.
    m_Input.SetPointerOverUiQuery({});
    EXPECT_FALSE(m_Input.IsPointerOverUi());
}

}  // namespace
