#include "platform/ui/TextLayout.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/ui/FontAtlas.h"
#include "platform/ui/RichText.h"

namespace {
constexpr float c_FontSize = 40;

// Lines break between words and between ideographs, never between the letters of a word: a word wider than
// its line overflows it whole.
TEST(TextLayoutTest, LinesBreakAtSpacesOrBetweenIdeographsNeverInsideAWord) {
    if (!std::filesystem::exists(FontAtlas::c_FallbackPath)) GTEST_SKIP() << "fonts-ipafont-gothic is not installed";
    FontAtlas atlas;
    ASSERT_TRUE(atlas.Load());
    struct Case {
        const char* text;
        float width;
        int lines;
    };
    const Case cases[] = {
        {"Confidentialité", 100, 1},        // one word, far wider than its line
        {"Son Vibrations", 150, 2},         // two words, one a line
        {"Foulées plus longues", 2000, 1},  // room for all
        {"a Confidentialité b", 100, 3},    // the long word alone on its line
        {"プライバシー設定", 100, 4},       // kana and kanji break anywhere, two of them a line
        {"動画を見る！", 200, 2},           // the exclamation mark stays with what it closes
    };
    for (const Case& c : cases) {
        TextLayoutSettings settings;
        settings.rect = {0, 0, c.width, 500};
        const TextLayout layout = LayoutText(RichText::Parse(c.text, c_FontSize), settings, atlas);
        EXPECT_EQ(layout.lineCount, c.lines) << c.text;
    }
}
}  // namespace
