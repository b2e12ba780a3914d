#include "platform/ui/IconPainter.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>

#include "platform/render/Texture2D.h"
#include "platform/ui/Sprite.h"

namespace {

constexpr int c_Size = 64;
// The icon's area sits inside the picture, off its corner, as the atlas slots do.
constexpr Rect c_Area{6, 10, 48, 40};

std::uint8_t AlphaAt(const Texture2D& texture, Vector2 unit) {
    int px = int(c_Area.x + unit.x * c_Area.width);
    int py = int(c_Area.y + (1 - unit.y) * c_Area.height);
    return texture.pixels[(size_t(py) * c_Size + size_t(px)) * 4 + 3];
}

// Each shape is painted right up to its edges, wherever the edge lies: a painter that tests too few pixels
// clips the round ends of strokes and the rims of discs and rings.
TEST(IconPainterTest, ShapesReachTheirEdges) {
    const std::array<Vector2, 3> triangle{Vector2{0.1f, 0.2f}, Vector2{0.9f, 0.5f}, Vector2{0.3f, 0.95f}};
    struct Case {
        const char* shape;
        std::function<void(IconPainter&)> paint;
        Vector2 inside;   // a point just within the shape's outermost edge
        Vector2 outside;  // a point past it by a couple of pixels
    };
    const Case cases[] = {
        {"disc, left rim",
         [](IconPainter& p) {
             p.Disc({0.5f, 0.5f}, 0.3f, Color::white);
         },
         {0.205f, 0.5f},
         {0.15f, 0.5f}},
        {"disc, top rim",
         [](IconPainter& p) {
             p.Disc({0.5f, 0.5f}, 0.3f, Color::white);
         },
         {0.5f, 0.795f},
         {0.5f, 0.86f}},
        {"ring, right rim",
         [](IconPainter& p) {
             p.Ring({0.5f, 0.5f}, 0.2f, 0.4f, Color::white);
         },
         {0.895f, 0.5f},
         {0.95f, 0.5f}},
        {"stroke, round end",
         [](IconPainter& p) {
             p.Stroke({0.3f, 0.3f}, {0.7f, 0.3f}, 0.2f, Color::white);
         },
         {0.795f, 0.3f},
         {0.86f, 0.3f}},
        {"stroke, side",
         [](IconPainter& p) {
             p.Stroke({0.3f, 0.3f}, {0.7f, 0.3f}, 0.2f, Color::white);
         },
         {0.5f, 0.205f},
         {0.5f, 0.14f}},
        {"polygon, corner", [&](IconPainter& p) { p.Polygon(triangle, Color::white); }, {0.88f, 0.5f}, {0.95f, 0.5f}},
        {"fill, far corner", [](IconPainter& p) { p.Fill(Color::white); }, {0.99f, 0.01f}, {1.05f, 0.01f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        Texture2D texture;
        texture.width = texture.height = c_Size;
        texture.pixels.assign(size_t(c_Size) * c_Size * 4, 0);
        IconPainter painter(texture, c_Area);
        c.paint(painter);
        EXPECT_GT(AlphaAt(texture, c.inside), 0);
        EXPECT_EQ(AlphaAt(texture, c.outside), 0);
    }
}

// The program-drawn icons are looked up headless too (the shop, the theme badges) but drawn only under a
// window: their atlas is painted when a drawer first asks a sprite for it, and only then.
TEST(IconPainterTest, DrawnIconsArePaintedOnlyWhenFirstDrawn) {
    const Sprite* coin = Sprites::Find("Coin");
    ASSERT_NE(coin, nullptr);
    const Sprite* tick = Sprites::Find("Tick");
    ASSERT_NE(tick, nullptr);
    const Texture2D& atlas = *Sprites::Find("Lock")->texture();
    EXPECT_FALSE(atlas.painter);
    ASSERT_EQ(atlas.pixels.size(), size_t(atlas.width) * size_t(atlas.height) * 4);
    const std::uint64_t painted = atlas.version;
    EXPECT_GT(painted, 0u);
    // The coin's middle is inked; the atlas is painted once for every icon on it.
    const Rect& area = coin->rect();
    const size_t middle =
        (size_t(area.y + area.height / 2) * size_t(atlas.width) + size_t(area.x + area.width / 2)) * 4;
    EXPECT_GT(atlas.pixels[middle + 3], 0);
    EXPECT_EQ(tick->texture().get(), &atlas);
    EXPECT_EQ(atlas.version, painted);
}

TEST(IconPainterTest, APutOffPainterRunsOnceAtTheFirstAsk) {
    auto texture = std::make_shared<Texture2D>();
    texture->width = texture->height = c_Size;
    int runs = 0;
    texture->painter = [&runs](Texture2D& picture) {
        ++runs;
        picture.pixels.assign(size_t(c_Size) * c_Size * 4, 255);
    };
    Sprite sprite("Badge", texture, c_Area);
    EXPECT_EQ(sprite.uv(), Vector4(6.f / 64, 10.f / 64, 54.f / 64, 50.f / 64));  // the size is known before
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(sprite.texture()->pixels.size(), size_t(c_Size) * c_Size * 4);
    sprite.texture();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(texture->version, 1u);
}

}  // namespace
