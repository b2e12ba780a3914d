#include "platform/ui/FontAtlas.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/Log.h"

namespace {
TEST(FontAtlasTest, CharactersDejaVuLacksComeFromTheFallbackFaceAtTheirFullWidth) {
    if (!std::filesystem::exists(FontAtlas::c_FallbackPath)) GTEST_SKIP() << "fonts-ipafont-gothic is not installed";
    constexpr int c_Pixels = 40;
    const char32_t katakanaRe = U'\u30EC';
    FontAtlas withFallback;
    ASSERT_TRUE(withFallback.Load());
    const GlyphInfo* re = withFallback.Glyph(FontStyle::Bold, katakanaRe, c_Pixels);
    ASSERT_NE(re, nullptr);
    EXPECT_NEAR(re->advance, c_Pixels, 1) << "a full-width character, one em wide";
    EXPECT_GT(re->x1 - re->x0, 0);

    // Has to exist before the second Load, so that an error logged while loading is counted.
    LogCapture log;
    FontAtlas without;
    ASSERT_TRUE(without.Load(FontAtlas::c_RegularPath, FontAtlas::c_BoldPath, "/nonexistent/ipag.ttf"));
    // The limit is 36 pixels, well short of the full 40 that the fallback glyph takes.
    EXPECT_LT(without.Glyph(FontStyle::Bold, katakanaRe, c_Pixels)->advance, 0.9f * c_Pixels) << "DejaVu's box";
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << "the fallback face is optional";
    // The fallback may fill gaps only, so a Latin letter must measure the same in both.
    EXPECT_EQ(withFallback.Glyph(FontStyle::Bold, U'A', c_Pixels)->advance,
              without.Glyph(FontStyle::Bold, U'A', c_Pixels)->advance)
        << "DejaVu's own characters stay DejaVu's";
}
}  // namespace
