/*
 * Checks how a canvas scales with the window and where the rectangles laid out in it end up on
 * screen. Most tests set the window size, add rectangles through the fixture, set their anchors,
 * pivot, size and position, and compare the resulting box with hand-computed pixels. Two spaces
 * meet here: anchored positions, offsets and sizes are in canvas units with y up, while expected
 * boxes are in window pixels with y down. A canvas unit becomes a pixel through the scale factor,
 * so each expected number depends on the window size set before it.
 */
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <cmath>

#include "UiTestScene.h"
#include "platform/ui/Slider.h"

namespace {

class RectTransformTest : public UiTestScene {};

TEST_F(RectTransformTest, ScalesFromTheReferenceResolution) {
    struct Case {
        Vector2Int screen;
        float match;
        float expected;
    };
    // The reference is 1080×1920. With a match of m the scale is (width / 1080)^(1 − m) × (height
    // / 1920)^m, so 0 looks at the width alone and 1 at the height alone.
    const Case cases[] = {
        {{1080, 1920}, 0.5f, 1.0f},
        {{540, 960}, 0.5f, 0.5f},
        {{540, 960}, 0.0f, 0.5f},
        // A taller phone: by width 1, by height 1.25, halfway in log space √1.25.
        {{1080, 2400}, 0.5f, std::sqrt(1.25f)},
        {{1080, 2400}, 0.0f, 1.0f},
        {{1080, 2400}, 1.0f, 1.25f},
    };
    for (const Case& c : cases) {
        Screen::SetSize(c.screen);
        canvas()->SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(canvas()->scaleFactor(), c.expected, 1e-5f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
        // The canvas size is the window divided by the scale. At 1080×2400 with match 1 the scale
        // is 1.25 and the canvas measures 864×1920 units.
        Vector2 size = canvas()->canvasSize();
        EXPECT_NEAR(size.x * c.expected, float(c.screen.x), 1e-3f);
        EXPECT_NEAR(size.y * c.expected, float(c.screen.y), 1e-3f);
    }
}

TEST_F(RectTransformTest, ExpandFitsTheWholeReferenceInPortraitAndLandscape) {
    // Expand takes the smaller of the two ratios, so the canvas is never smaller than the
    // reference on either axis. For 1280×720 they are 1.185 and 0.375, which gives 0.375 and a
    // canvas about 3413 units wide.
    canvas()->SetScreenMatchMode(ScreenMatchMode::Expand);
    // A title hugging the top and a button hugging the bottom of the 1080×1920 reference layout.
    RectTransform* title = AddRect("title", {0, -150}, {980, 260});
    // Anchor and pivot both lie on the top edge, so the position is the gap between the window's
    // top and the title's top, negative because y points up.
    title->SetAnchorMin({0.5f, 1});
    title->SetAnchorMax({0.5f, 1});
    title->SetPivot({0.5f, 1});
    title->SetAnchoredPosition({0, -150});
    RectTransform* button = AddRect("button", {0, 200}, {640, 170});
    button->SetAnchorMin({0.5f, 0});
    button->SetAnchorMax({0.5f, 0});
    button->SetPivot({0.5f, 0});
    button->SetAnchoredPosition({0, 200});
    struct Case {
        Vector2Int screen;
        float scale;
        Rect title, button;  // window pixels, y down
    };
    // Landscape 1280×720 traced for the title: 980 × 0.375 = 367.5 wide, centred on 640, so it
    // starts at 456.25; its top is 150 × 0.375 = 56.25 below the edge. The button in the 540×960
    // window ends 100 pixels above the bottom, at 860, and is 85 high, so it starts at 775.
    const Case cases[] = {
        // Portrait 9:16 and taller: by the width.
        {{540, 960}, 0.5f, {25, 75, 490, 130}, {110, 775, 320, 85}},
        {{1080, 2400}, 1.0f, {50, 150, 980, 260}, {220, 2030, 640, 170}},
        // Landscape: by the height, the layout in the middle with room either side.
        {{1280, 720}, 0.375f, {456.25f, 56.25f, 367.5f, 97.5f}, {520, 581.25f, 240, 63.75f}},
        {{2560, 1080}, 0.5625f, {1004.375f, 84.375f, 551.25f, 146.25f}, {1100, 871.875f, 360, 95.625f}},
    };
    for (const Case& c : cases) {
        Screen::SetSize(c.screen);
        EXPECT_NEAR(canvas()->scaleFactor(), c.scale, 1e-5f) << c.screen.x << "x" << c.screen.y;
        ExpectRectNear(ScreenRect(*title), c.title, 1e-2f, "title");
        ExpectRectNear(ScreenRect(*button), c.button, 1e-2f, "button");
    }
}

TEST_F(RectTransformTest, LaysOutAnchorsAndOffsetsInWindowPixels) {
    // A 540×960 window: half the reference resolution, so every canvas unit is half a pixel.
    Screen::SetSize({540, 960});
    struct Case {
        const char* what;
        Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Rect expected;  // window pixels, y down
    };
    // Second row traced: the centre moves from (270, 480) by (100, 200) units, which is 50 pixels
    // right and 100 up, to (320, 380); a box of 50 pixels then starts at (295, 355).
    const Case cases[] = {
        {"centred square", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {245, 455, 50, 50}},
        {"centred, moved right and up",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {100, 200},
         {100, 100},
         {295, 355, 50, 50}},
        {"stretched over the canvas", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 540, 960}},
        {"stretched, inset by the size delta", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-200, -400}, {50, 100, 440, 760}},
        {"top left corner, pivot on the corner", {0, 1}, {0, 1}, {0, 1}, {20, -40}, {200, 100}, {10, 20, 100, 50}},
        {"bottom right corner", {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {100, 50}, {485, 930, 50, 25}},
        {"top bar across the width", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 150}, {0, 0, 540, 75}},
        {"pivot off centre moves the box, not the anchor",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {0, 0},
         {100, 100},
         {270, 430, 50, 50}},
        {"left half", {0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 270, 960}},
    };
    for (const Case& c : cases) {
        RectTransform* rect = AddRect(c.what);
        rect->SetAnchorMin(c.anchorMin);
        rect->SetAnchorMax(c.anchorMax);
        rect->SetPivot(c.pivot);
        // The size delta is added to the span between the anchors. With equal anchors it is the
        // size itself; stretched over 1080 units, −200 leaves 880, or 440 pixels.
        rect->SetSizeDelta(c.sizeDelta);
        rect->SetAnchoredPosition(c.anchoredPosition);
        ExpectRectNear(ScreenRect(*rect), c.expected, 1e-3f, c.what);
    }
}

TEST_F(RectTransformTest, OffsetsEditTheEdgesOfAStretchedRectangle) {
    Screen::SetSize({540, 960});
    RectTransform* rect = AddRect("inset");
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    // offsetMin is the lower left corner measured from the lower left anchor and offsetMax the
    // upper right corner from the upper right anchor, so a positive minimum and a negative maximum
    // both move inwards.
    rect->SetOffsetMin({100, 200});
    rect->SetOffsetMax({-100, -200});
    ExpectRectNear(ScreenRect(*rect), {50, 100, 440, 760}, 1e-3f, "offsets");
    EXPECT_NEAR(rect->offsetMin().x, 100, 1e-4f);
    EXPECT_NEAR(rect->offsetMax().y, -200, 1e-4f);
    // rect() stays in canvas units, 1080 − 100 − 100 = 880, whatever the window scale.
    EXPECT_NEAR(rect->rect().width, 880, 1e-3f);

    // A progress fill pulls its right edge in and keeps its top edge.
    rect->SetOffsetMax({-300, rect->offsetMax().y});
    // 1080 − 100 − 300 leaves 680 units, or 340 pixels. Setting one offset must leave the opposite
    // edge where it was.
    ExpectRectNear(ScreenRect(*rect), {50, 100, 340, 760}, 1e-3f, "right edge pulled in");
    EXPECT_NEAR(rect->offsetMin().x, 100, 1e-4f);

    // The size asked for is the final width, not a size delta: with anchors 1080 units apart the
    // delta has to become −580.
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 500);
    EXPECT_NEAR(rect->rect().width, 500, 1e-3f);
}

TEST_F(RectTransformTest, ChildrenFollowTheirParentsRectangle) {
    Screen::SetSize({1080, 1920});
    RectTransform* panel = AddRect("panel", {0, 0}, {600, 400});
    RectTransform* badge = AddRect(panel->gameObject(), "badge", {-10, -10}, {50, 50});
    badge->SetAnchorMin({1, 1});
    badge->SetAnchorMax({1, 1});
    badge->SetPivot({1, 1});
    // Panel: x 240…840, y 760…1160 in pixels; the badge hugs its top right corner 10 px in.
    ExpectRectNear(ScreenRect(*badge), {780, 770, 50, 50}, 1e-3f, "badge in the panel's corner");

    // The panel's pivot is in its centre, so 200 more units of width move the right edge by 100,
    // and the badge's left edge goes from 780 to 880.
    panel->SetSizeDelta({800, 400});
    ExpectRectNear(ScreenRect(*badge), {880, 770, 50, 50}, 1e-3f, "badge follows the wider panel");

    // Rotation and scale of the Transform act around the pivot.
    panel->transform()->SetLocalScale({0.5f, 0.5f, 1});
    // The 800×400 panel halves to 400×200 around its pivot at (540, 960), hence the corner at
    // (340, 860).
    ExpectRectNear(ScreenRect(*panel), {340, 860, 400, 200}, 1e-3f, "scaled panel");
}

TEST_F(RectTransformTest, MovingTheTransformMovesTheAnchoredPosition) {
    RectTransform* rect = AddRect("moved", {10, 20});
    Vector3 local = rect->transform()->localPosition();
    EXPECT_FLOAT_EQ(local.x, 10);
    EXPECT_FLOAT_EQ(local.y, 20);

    // The move must show in the anchored position at once, and the canvas update that follows must
    // not put the old position back.
    rect->transform()->SetLocalPosition({50, 60, 0});
    EXPECT_FLOAT_EQ(rect->anchoredPosition().x, 50);
    canvases().ForceUpdateCanvases();
    EXPECT_FLOAT_EQ(rect->anchoredPosition().y, 60);
    EXPECT_FLOAT_EQ(rect->transform()->localPosition().x, 50);

    // Then a set anchored position wins over the earlier move.
    rect->SetAnchoredPosition({-5, 0});
    EXPECT_FLOAT_EQ(rect->transform()->localPosition().x, -5);
    EXPECT_FLOAT_EQ(rect->anchoredPosition().x, -5);
}

TEST_F(RectTransformTest, AWindowResizeKeepsEdgeAnchoredRectanglesOnTheirEdge) {
    // Placed before the resize, so the test sees the rectangle follow the edge. Its pivot is
    // centred, which puts its centre 50 units below the top.
    RectTransform* top = AddRect("top", {0, -50}, {100, 100});
    top->SetAnchorMin({0.5f, 1});
    top->SetAnchorMax({0.5f, 1});
    Screen::SetSize({1080, 2400});
    canvases().ForceUpdateCanvases();
    float scale = canvas()->scaleFactor();
    Rect onScreen = ScreenRect(*top);
    EXPECT_NEAR(onScreen.center().y, 50 * scale, 1e-3f);
}

TEST_F(RectTransformTest, SliderStretchesItsFillToTheValue) {
    RectTransform* bar = AddRect("bar", {0, 0}, {400, 40});
    // The fill starts with no size, so the width checked below comes from the slider: 0.25 of the
    // bar's 400 units is 100.
    RectTransform* fill = AddRect(bar->gameObject(), "fill", {0, 0}, {0, 0});
    auto* slider = bar->gameObject()->AddComponent<Slider>();
    slider->SetFillRect(fill);
    // Outside the slider's range, so a missing notification cannot pass for a value.
    float reported = -1;
    Subscription subscription = slider->onValueChanged.Subscribe([&](float value) { reported = value; });

    slider->SetValue(0.25f);
    EXPECT_FLOAT_EQ(reported, 0.25f);
    EXPECT_NEAR(fill->rect().width, 100, 1e-3f);
    // A value above the range is clamped to 1 before it is stored and reported.
    slider->SetValue(3);
    EXPECT_FLOAT_EQ(slider->value(), 1);
    EXPECT_NEAR(fill->rect().width, 400, 1e-3f);
    slider->SetDirection(Slider::Direction::BottomToTop);
    // The silent setter still resizes the fill, now along the bar's height (0.5 × 40 = 20), while
    // the last reported value stays at the clamped 1.
    slider->SetValueWithoutNotify(0.5f);
    EXPECT_FLOAT_EQ(reported, 1);
    EXPECT_NEAR(fill->rect().height, 20, 1e-3f);
}

}  // namespace
