/*
 * Checks the value types that work without an engine: curves, gradients and colours. Inputs are
 * small enough to work out the expected results by hand, and each type is also tried at its edges,
 * such as times outside the keys, text that is no colour and a hue past a full turn.
 */
#include <gtest/gtest.h>

#include "platform/core/AnimationCurve.h"
#include "platform/core/Color.h"
#include "platform/core/Gradient.h"

namespace {
TEST(AnimationCurveTest, EvaluatesHermiteSegmentsAndClampsOutside) {
    const AnimationCurve linear = AnimationCurve::Linear(0, 0, 2, 10);
    const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    // Two keys with slopes: value 0 → 1 over one unit, leaving with slope 2 and arriving flat.
    const AnimationCurve sloped({Keyframe{0, 0, 0, 2}, Keyframe{1, 1, 0, 0}});
    struct Case {
        const AnimationCurve* curve;
        float t, expected;
    };
    // The sloped curve at 0.5 gives 0.125 * 2 + 0.5 * 1 = 0.75. Times before the first or after
    // the last key take that key's value.
    for (const Case& c : {Case{&linear, -1, 0}, Case{&linear, 0.5f, 2.5f}, Case{&linear, 3, 10},
                          Case{&ease, 0.5f, 0.5f}, Case{&ease, 0.25f, 0.15625f},  // 3t²−2t³
                          Case{&sloped, 0.5f, 0.75f},                             // h00·0 + h10·2 + h01·1
                          Case{&sloped, 2, 1}}) {
        EXPECT_NEAR(c.curve->Evaluate(c.t), c.expected, 1e-5f) << "t=" << c.t;
    }
    // A curve without keys evaluates to 0.
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.3f), 0);
}

TEST(GradientTest, BlendsColourAndAlphaKeysIndependently) {
    // Each key is a value and its time. Alpha falls from 1 to 0 by 0.5 and then stays, while the
    // colour goes on blending until 1.
    const Gradient gradient({{Color::red, 0}, {Color::blue, 1}}, {{1, 0}, {0, 0.5f}});
    const Color middle = gradient.Evaluate(0.5f);
    EXPECT_NEAR(middle.r, 0.5f, 1e-5f);
    EXPECT_NEAR(middle.b, 0.5f, 1e-5f);
    EXPECT_NEAR(middle.a, 0, 1e-5f);
    EXPECT_NEAR(gradient.Evaluate(0.25f).a, 0.5f, 1e-5f);
    EXPECT_EQ(gradient.Evaluate(-1).r, 1);
}

TEST(ColorTest, HtmlParseAndFormatRoundTrip) {
    struct Case {
        const char* text;
        bool ok;
        const char* rgba;  // formatted back when ok
    };
    // Six digits get full alpha, and three digits are doubled, so F0A becomes FF00AA. Colour names
    // are accepted too.
    for (const Case& c :
         {Case{"#FF000080", true, "FF000080"}, Case{"#00ff00", true, "00FF00FF"}, Case{"#F0A", true, "FF00AAFF"},
          Case{"red", true, "FF0000FF"}, Case{"#GG0000", false, ""}, Case{"", false, ""}}) {
        Color color = Color::white;
        EXPECT_EQ(ColorUtility::TryParseHtmlString(c.text, color), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(ColorUtility::ToHtmlStringRGBA(color), c.rgba) << c.text;
        }
    }
}

TEST(ColorTest, HsvRoundTripAndHueWraps) {
    float h = 0, s = 0, v = 0;
    Color::RGBToHSV(Color{1, 0.5f, 0, 1}, h, s, v);
    // Hue is a fraction of a full turn, so orange at 30 degrees is about 0.083.
    EXPECT_NEAR(h, 30.f / 360.f, 1e-5f);
    EXPECT_NEAR(s, 1, 1e-5f);
    EXPECT_NEAR(v, 1, 1e-5f);
    const Color back = Color::HSVToRGB(h + 1, s, v);  // one full turn further is the same hue
    EXPECT_NEAR(back.g, 0.5f, 1e-5f);
    EXPECT_NEAR(back.b, 0, 1e-5f);
}
}  // namespace
