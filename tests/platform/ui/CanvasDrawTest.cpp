/*
 * Checks the geometry, colours, textures and order that the UI hands to a renderer, without
 * showing a picture. A test places images or labels on canvases, builds the draw data and measures
 * the resulting triangles by bounds, area and centroid, building again after each change it wants
 * to see. The tests at the end work on the font atlas and the sprite registry directly, without a
 * scene.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UiTestScene.h"
#include "platform/core/Log.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"

namespace {

class CanvasDrawTest : public UiTestScene {
protected:
    // For tests that use the scene's own canvas alone; those that add canvases call BuildDrawData
    // themselves. A canvas with nothing to draw must still be listed, because several tests read
    // its empty vertex or index list through this.
    const UiCanvasDrawData& Draw() {
        const UiDrawData& data = canvases().BuildDrawData();
        EXPECT_EQ(data.canvases.size(), 1u);
        return data.canvases.front();
    }

    static Rect Bounds(const UiCanvasDrawData& data) {
        // The first vertex seeds both corners below, so an empty list has to leave here; it gives
        // a default Rect.
        if (data.vertices.empty()) return {};
        Vector2 low = data.vertices.front().position, high = low;
        for (const UiVertex& vertex : data.vertices) {
            low = glm::min(low, vertex.position);
            high = glm::max(high, vertex.position);
        }
        return Rect::MinMax(low, high);
    }

    /// The area every triangle covers, in square pixels.
    static float Area(const UiCanvasDrawData& data) {
        // Half the absolute cross product of two edges, so the winding does not matter: (0,0),
        // (4,0), (0,2) gives |4 * 2 - 0 * 0| / 2 = 4. Overlapping triangles count twice, which
        // makes a fill that covers a pixel more than once show up as too large a share.
        float area = 0;
        for (size_t i = 0; i + 2 < data.indices.size(); i += 3) {
            Vector2 a = data.vertices[data.indices[i]].position;
            Vector2 b = data.vertices[data.indices[i + 1]].position;
            Vector2 c = data.vertices[data.indices[i + 2]].position;
            area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
        }
        return area;
    }

    /// The area-weighted centre of the triangles.
    static Vector2 Centroid(const UiCanvasDrawData& data) {
        Vector2 sum(0, 0);
        float total = 0;
        for (size_t i = 0; i + 2 < data.indices.size(); i += 3) {
            Vector2 a = data.vertices[data.indices[i]].position;
            Vector2 b = data.vertices[data.indices[i + 1]].position;
            Vector2 c = data.vertices[data.indices[i + 2]].position;
            float area = std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
            sum += (a + b + c) / 3.0f * area;
            total += area;
        }
        // With no triangles, or only flat ones, the sum is zero too, so (0,0) comes back without a
        // division by zero.
        return total > 0 ? sum / total : sum;
    }
};

TEST_F(CanvasDrawTest, ALabelsGlyphsSitInsideItsRectangleWhereItsAlignmentSays) {
    RectTransform* rect = AddRect("label", {0, 0}, {600, 300});  // pixels 240…840 × 810…1110
    auto* label = rect->gameObject()->AddComponent<Label>();
    label->SetText("x5");
    label->SetFontSize(120);
    const Rect area{240, 810, 600, 300};
    struct Case {
        TextAlignment alignment;
        float column;  // where the text's centre should be across: 0 left edge, 0.5 middle, 1 right edge
        float row;     // and down: 0 top, 0.5 middle, 1 bottom
    };
    const Case cases[] = {
        {TextAlignment::TopLeft, 0, 0},    {TextAlignment::Top, 0.5f, 0},       {TextAlignment::TopRight, 1, 0},
        {TextAlignment::Left, 0, 0.5f},    {TextAlignment::Center, 0.5f, 0.5f}, {TextAlignment::Right, 1, 0.5f},
        {TextAlignment::BottomLeft, 0, 1}, {TextAlignment::Bottom, 0.5f, 1},    {TextAlignment::BottomRight, 1, 1},
    };
    for (const Case& c : cases) {
        label->SetAlignment(c.alignment);
        // Built again for each alignment, so the vertices and commands checked below belong to
        // this case.
        const UiCanvasDrawData& data = Draw();
        ASSERT_EQ(data.vertices.size(), 8u) << "two glyphs, four corners each";
        Rect drawn = Bounds(data);
        EXPECT_GE(drawn.xMin(), area.xMin() - 1);
        EXPECT_LE(drawn.xMax(), area.xMax() + 1);
        EXPECT_GE(drawn.yMin(), area.yMin() - 1);
        EXPECT_LE(drawn.yMax(), area.yMax() + 1);
        // Two glyphs of a 120 unit font are well over 100 pixels wide and 60 tall.
        EXPECT_GT(drawn.width, 100);
        EXPECT_GT(drawn.height, 60);
        // Slack is the room left over around the text, and column and row say how much of it lies
        // before the text. Text 150 wide leaves 450: aligned right its centre belongs at 240 + 75
        // + 450 = 765, centred at 240 + 75 + 225 = 540.
        Vector2 slack = area.size() - drawn.size();
        Vector2 expectedCentre = area.min() + drawn.size() * 0.5f + slack * Vector2(c.column, c.row);
        // Line boxes are taller than the glyphs (ascent, descent), so allow for them vertically.
        EXPECT_NEAR(drawn.center().x, expectedCentre.x, 12) << int(c.alignment);
        EXPECT_NEAR(drawn.center().y, expectedCentre.y, 40) << int(c.alignment);
        // Both glyphs sample the same atlas texture, so they must share one command.
        ASSERT_EQ(data.commands.size(), 1u);
        EXPECT_EQ(data.commands.front().texture, &canvases().fonts().texture());
    }
}

TEST_F(CanvasDrawTest, LabelsDrawInlineSpritesUntintedAndWrapLongText) {
    RectTransform* rect = AddRect("label", {0, 0}, {600, 300});
    auto* label = rect->gameObject()->AddComponent<Label>();
    label->SetColor(Color{0, 0, 0, 0.5f});
    label->SetText("<sprite=\"Coin\" index=0>120");
    const UiCanvasDrawData& data = Draw();
    const Sprite* coin = Sprites::Find("Coin");
    ASSERT_NE(coin, nullptr);
    // A command has one texture, so the sprite and the digits cannot share one. The sprite comes
    // first in the text and so takes command 0, with six indices for its quad, and vertices 0 to
    // 3; the digits start at vertex 4.
    ASSERT_EQ(data.commands.size(), 2u);
    EXPECT_EQ(data.commands[0].texture, coin->texture().get());
    EXPECT_EQ(data.commands[0].indexCount, 6u);
    EXPECT_EQ(data.commands[1].texture, &canvases().fonts().texture());
    // The coin keeps its colours and takes only the label's alpha; the digits take the label's colour.
    EXPECT_EQ(data.vertices[0].color, (Color{1, 1, 1, 0.5f}));
    EXPECT_EQ(data.vertices[4].color, (Color{0, 0, 0, 0.5f}));

    label->SetFontSize(40);
    label->SetText("one two three four five six seven eight nine ten eleven twelve");
    // The result is dropped: this lays out the new text before textBounds is read. The limit of 80
    // is twice the font size, more than a single line takes up.
    Draw();
    EXPECT_GT(label->textBounds().height, 80) << "wrapped onto several lines";
    EXPECT_LE(label->textBounds().width, 600);
    // The same text on one line must run past the 600 wide rectangle, which also shows that the
    // wrapping above had something to do.
    label->SetEnableWordWrapping(false);
    Draw();
    EXPECT_GT(label->textBounds().width, 600);
}

TEST_F(CanvasDrawTest, TextStaysWholeWhenTheGlyphAtlasOverflows) {
    // This label comes before the big one, so its letters can get their atlas coordinates before
    // the big letters force the atlas to grow. Coordinates kept from before the growth would point
    // at the wrong pixels afterwards.
    auto* small = AddRect("small", {0, 600}, {1000, 200})->gameObject()->AddComponent<Label>();
    small->SetText("abc");
    // Sixty distinct letters this big do not fit the atlas as it starts, so it grows part way.
    auto* big = AddRect("big", {0, 0}, {1000, 1000})->gameObject()->AddComponent<Label>();
    big->SetText("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
    big->SetFontSize(250);
    // Read before drawing. If the generation did not rise, the atlas never overflowed and the
    // checks below would prove nothing about growth.
    const std::uint64_t before = canvases().fonts().generation();
    const UiCanvasDrawData& data = Draw();
    const FontAtlas& atlas = canvases().fonts();
    EXPECT_GT(atlas.generation(), before);
    // Every glyph quad of this frame points at inked pixels of the atlas as it is now.
    const Texture2D& texture = atlas.texture();
    int quads = 0;
    // Each glyph has four vertices in a row, of which the second is the top left corner and the
    // fourth the bottom right.
    for (size_t v = 0; v + 3 < data.vertices.size(); v += 4) {
        Vector2 topLeft = data.vertices[v + 1].uv, bottomRight = data.vertices[v + 3].uv;
        // Takes the strongest alpha (the fourth byte of a pixel) inside the quad's part of the
        // texture. A quad pointing at blank atlas space would find 0.
        int inked = 0;
        for (int y = int(topLeft.y * float(texture.height)); y < int(bottomRight.y * float(texture.height)); ++y)
            for (int x = int(topLeft.x * float(texture.width)); x < int(bottomRight.x * float(texture.width)); ++x)
                inked = std::max<int>(inked, texture.pixels[(size_t(y) * size_t(texture.width) + size_t(x)) * 4 + 3]);
        EXPECT_GT(inked, 128) << "glyph quad " << v / 4;
        ++quads;
    }
    // Three letters of "abc" and 26 + 26 + 10 of the big label. This also keeps the loop from
    // passing because it had no quads to look at.
    EXPECT_EQ(quads, 3 + 62);
}

TEST_F(CanvasDrawTest, AMissingFontDrawsNoTextAndSaysWhy) {
    canvases().SetFontPaths("/nonexistent/DejaVuSans.ttf", "/nonexistent/DejaVuSans-Bold.ttf");
    // The capture starts after the paths are set, so the error counted must come from using the
    // font, not from naming it.
    LogCapture log;
    auto* label = AddRect("label")->gameObject()->AddComponent<Label>();
    label->SetText("hidden");
    EXPECT_TRUE(Draw().vertices.empty());
    EXPECT_EQ(log.Count(LogLevel::Error, "Font file not found: /nonexistent/DejaVuSans.ttf"), 1);
    Draw();
    // Counts errors of any text, so neither the second draw nor the bold path may add one.
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << "reported once";
}

TEST_F(CanvasDrawTest, FillAmountCutsAFilledImageToItsShare) {
    RectTransform* rect = AddRect("fill", {0, 0}, {400, 200});  // pixels 340…740 × 860…1060
    auto* image = rect->gameObject()->AddComponent<Image>();
    image->SetType(Image::Type::Filled);
    const Vector2 centre(540, 960);
    // The area alone cannot tell the left half from the right, so each case also names the side
    // the kept part lies on. A zero component leaves that axis unchecked; {0, 0} checks the area
    // and bounds only.
    struct Case {
        const char* what;
        Image::FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        Vector2 towards;  // the kept part lies this way from the centre (window pixels, y down)
    };
    // The radial cases keep to quarter turns, whose cuts run along the image's axes, so the share
    // of the turn is also the share of the area. Other angles would not fit the area check: a 45
    // degree cut from the top of this 400 × 200 image encloses 100 * 100 / 2 = 5000 of 80000
    // square pixels, a sixteenth and not an eighth.
    const Case cases[] = {
        {"horizontal from the left", Image::FillMethod::Horizontal, Image::c_OriginLeft, true, 0.5f, {-1, 0}},
        {"horizontal from the right", Image::FillMethod::Horizontal, Image::c_OriginRight, true, 0.5f, {1, 0}},
        {"vertical from the bottom", Image::FillMethod::Vertical, Image::c_OriginBottom, true, 0.5f, {0, 1}},
        {"vertical from the top", Image::FillMethod::Vertical, Image::c_OriginTop, true, 0.5f, {0, -1}},
        // Half a turn clockwise from the bottom sweeps through the left side.
        {"radial from the bottom, clockwise",
         Image::FillMethod::Radial360,
         Image::c_Origin360Bottom,
         true,
         0.5f,
         {-1, 0}},
        {"radial from the bottom, anticlockwise",
         Image::FillMethod::Radial360,
         Image::c_Origin360Bottom,
         false,
         0.5f,
         {1, 0}},
        {"radial from the top, clockwise", Image::FillMethod::Radial360, Image::c_Origin360Top, true, 0.5f, {1, 0}},
        {"radial from the right, clockwise", Image::FillMethod::Radial360, Image::c_Origin360Right, true, 0.5f, {0, 1}},
        {"radial, a quarter from the top clockwise",
         Image::FillMethod::Radial360,
         Image::c_Origin360Top,
         true,
         0.25f,
         {1, -1}},
        {"radial, three quarters", Image::FillMethod::Radial360, Image::c_Origin360Left, true, 0.75f, {0, 0}},
        {"horizontal, a tenth", Image::FillMethod::Horizontal, Image::c_OriginLeft, true, 0.1f, {-1, 0}},
    };
    image->SetFillAmount(1);
    // The uncut image, 80000 square pixels, is what every share below is measured against.
    const float full = Area(Draw());
    EXPECT_NEAR(full, 400 * 200, 1);
    for (const Case& c : cases) {
        // All four settings are written for each case, so none is left over from the case before.
        image->SetFillMethod(c.method);
        image->SetFillOrigin(c.origin);
        image->SetFillClockwise(c.clockwise);
        image->SetFillAmount(c.amount);
        const UiCanvasDrawData& data = Draw();
        EXPECT_NEAR(Area(data) / full, c.amount, 1e-3f) << c.what;
        Vector2 offset = Centroid(data) - centre;
        // Multiplying by the sign turns both directions into one test. The left half has its
        // centroid 100 pixels left of the centre, and -100 * -1 = 100 passes; the right half would
        // give -100 and fail.
        if (c.towards.x != 0) {
            EXPECT_GT(offset.x * c.towards.x, 10) << c.what;
        }
        if (c.towards.y != 0) {
            EXPECT_GT(offset.y * c.towards.y, 10) << c.what;
        }
        Rect drawn = Bounds(data);
        // A cut may only take away: vertices moved outside the rectangle could still give the
        // right area.
        EXPECT_GE(drawn.xMin(), 340 - 1e-3f) << c.what;
        EXPECT_LE(drawn.xMax(), 740 + 1e-3f) << c.what;
    }
    image->SetFillAmount(0);
    EXPECT_TRUE(Draw().indices.empty());
    // The fill amount is still 0 from above, so getting the full area back shows that it is not
    // used.
    image->SetType(Image::Type::Simple);
    EXPECT_NEAR(Area(Draw()), full, 1) << "a simple image ignores its fill";
}

TEST_F(CanvasDrawTest, CanvasGroupsFadeWhatIsBelowThem) {
    RectTransform* panel = AddRect("panel", {0, 0}, {400, 400});
    auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
    RectTransform* inner = AddRect(panel->gameObject(), "inner");
    auto* innerGroup = inner->gameObject()->AddComponent<CanvasGroup>();
    auto* image = inner->gameObject()->AddComponent<Image>();
    image->SetColor(Color{1, 0, 0, 0.8f});
    group->SetAlpha(0.5f);
    innerGroup->SetAlpha(0.5f);
    // The image's own alpha and both groups multiply: 0.8 * 0.5 * 0.5 = 0.2.
    EXPECT_FLOAT_EQ(Draw().vertices.front().color.a, 0.8f * 0.25f);

    // Cuts off the panel's group but not the inner group itself, which leaves 0.8 * 0.5 = 0.4.
    innerGroup->SetIgnoreParentGroups(true);
    EXPECT_FLOAT_EQ(Draw().vertices.front().color.a, 0.8f * 0.5f);

    // Must be switched back first, or the inner group would stay independent of the panel's alpha
    // of 0 and the image would still draw.
    innerGroup->SetIgnoreParentGroups(false);
    group->SetAlpha(0);
    EXPECT_TRUE(Draw().vertices.empty()) << "a transparent panel costs nothing to draw";

    group->SetAlpha(1);
    group->SetEnabled(false);
    EXPECT_FLOAT_EQ(Draw().vertices.front().color.a, 0.8f * 0.5f) << "a disabled group has no effect";
    inner->gameObject()->SetActive(false);
    EXPECT_TRUE(Draw().vertices.empty());
}

TEST_F(CanvasDrawTest, CanvasesDrawWorldSpaceFirstThenBySortingOrder) {
    // Created before the world-space canvas yet expected last, so the order checked below cannot
    // be the order of creation.
    auto* over = GameObject::Create("Over")->AddComponent<Canvas>();
    over->SetSortingOrder(5);
    AddRect(over->gameObject(), "top")->gameObject()->AddComponent<Image>();
    AddRect("bottom")->gameObject()->AddComponent<Image>();
    auto* world = GameObject::Create("World")->AddComponent<Canvas>();
    world->SetRenderMode(RenderMode::WorldSpace);
    world->transform()->SetPosition({1, 2, 3});
    // At this scale 100 canvas units are one world unit.
    world->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});
    AddRect(world->gameObject(), "hud", {0, 0}, {100, 50})->gameObject()->AddComponent<Image>();

    const UiDrawData& data = canvases().BuildDrawData();
    ASSERT_EQ(data.canvases.size(), 3u);
    EXPECT_TRUE(data.canvases[0].worldSpace);
    // World-space vertices are in canvas units; the matrix places them.
    ExpectRectNear(Bounds(data.canvases[0]), {-50, -25, 100, 50}, 1e-4f, "world canvas units");
    // Canvas x = 100 becomes 100 * 0.01 + 1 = 2, and z = 0 takes the canvas's own z of 3. A matrix
    // without the scale would give 101.
    Vector4 placed = data.canvases[0].canvasToWorld * Vector4(100, 0, 0, 1);
    EXPECT_NEAR(placed.x, 2, 1e-5f);
    EXPECT_NEAR(placed.z, 3, 1e-5f);
    EXPECT_FALSE(data.canvases[1].worldSpace);
    EXPECT_EQ(canvases().RootCanvases()[2], over) << "the higher sorting order draws last";
}

TEST_F(CanvasDrawTest, WorldSpaceCanvasesDrawBySortingOrderAndOverTheSceneWhenAsked) {
    // The lambda captures nothing, so it can only call an AddRect overload that needs no fixture
    // object.
    auto world = [](const char* name, int order, bool overScene) {
        auto* canvas = GameObject::Create(name)->AddComponent<Canvas>();
        canvas->SetRenderMode(RenderMode::WorldSpace);
        canvas->SetSortingOrder(order);
        canvas->SetDrawOverScene(overScene);
        AddRect(canvas->gameObject(), "hud", {0, 0}, {10, 10})->gameObject()->AddComponent<Image>();
        return canvas;
    };
    // The canvas with the higher order is created first, so sorting by creation would put the two
    // the wrong way round.
    Canvas* front = world("Front", 1, true);
    Canvas* back = world("Back", 0, false);
    const std::vector<Canvas*> roots = canvases().RootCanvases();
    // The scene's own canvas may be in the list as well, hence at least two; the world-space
    // canvases must still take the first two places.
    ASSERT_GE(roots.size(), 2u);
    EXPECT_EQ(roots[0], back);
    EXPECT_EQ(roots[1], front);
    const UiDrawData& data = canvases().BuildDrawData();
    ASSERT_GE(data.canvases.size(), 2u);
    // The draw data follows the order of RootCanvases, so index 0 is the back canvas and index 1
    // the front one, each with its own setting.
    EXPECT_FALSE(data.canvases[0].overScene);
    EXPECT_TRUE(data.canvases[1].overScene);
}

TEST_F(CanvasDrawTest, WorldSpaceTextKeepsItsSizeInCanvasUnits) {
    auto* world = GameObject::Create("Hud")->AddComponent<Canvas>();
    world->SetRenderMode(RenderMode::WorldSpace);
    auto* label = AddRect(world->gameObject(), "rank", {0, 0}, {2, 1})->gameObject()->AddComponent<Label>();
    // Half a canvas unit is far smaller than a glyph's size in pixels, so the quad has to be
    // scaled from raster size back to canvas units.
    label->SetFontSize(0.5f);
    label->SetText("7");
    const UiDrawData& data = canvases().BuildDrawData();
    // The world-space canvas comes first; the other is the scene's own, listed although nothing
    // was added to it.
    ASSERT_EQ(data.canvases.size(), 2u);
    ASSERT_EQ(data.canvases[0].vertices.size(), 4u);
    // A digit is about three quarters of an em tall, whatever pixel size it was rasterised at.
    Rect drawn = Bounds(data.canvases[0]);
    // Expects about 0.365 units. A size rounded to whole units, or left in pixels, would miss this
    // by far more than 0.05.
    EXPECT_NEAR(drawn.height, 0.5f * 0.73f, 0.05f);
}

TEST(FontAtlas, AFullAtlasGrowsThenStartsOver) {
    FontAtlas atlas;
    ASSERT_TRUE(atlas.Load());
    const int startHeight = atlas.texture().height;
    int tallest = startHeight;
    std::uint64_t generation = atlas.generation();
    int changes = 0;
    const GlyphInfo* glyph = nullptr;
    // Two hundred codes, 0x21 to 0xE8, at the largest size put the most pressure on the atlas. The
    // range crosses the control codes 0x7F to 0x9F, so Glyph has to return an entry for those too.
    for (char32_t code = 0x21; code < 0x21 + 200; ++code) {
        glyph = atlas.Glyph(FontStyle::Normal, code, FontAtlas::c_MaxPixelSize);
        ASSERT_NE(glyph, nullptr);
        // The greatest height is kept as the loop goes, so the growth check does not depend on the
        // height the atlas ends with.
        tallest = std::max(tallest, atlas.texture().height);
        // Compares with the generation after the previous glyph, so a single request adds at most
        // one to the count, however often it changed the atlas.
        if (atlas.generation() != generation) ++changes;
        generation = atlas.generation();
    }
    EXPECT_GT(tallest, startHeight);
    // Four bytes per pixel: the buffer must have kept pace with the texture's size through every
    // change.
    EXPECT_EQ(atlas.texture().height * atlas.texture().width * 4, int(atlas.texture().pixels.size()));
    EXPECT_GE(changes, 3) << "grown twice, then cleared at least once";
    // The last glyph is in the atlas as it is now.
    Vector4 uv = atlas.uv(*glyph);
    const Texture2D& texture = atlas.texture();
    int inked = 0;
    for (int y = int(uv.y * float(texture.height)); y < int(uv.w * float(texture.height)); ++y)
        for (int x = int(uv.x * float(texture.width)); x < int(uv.z * float(texture.width)); ++x)
            inked = std::max<int>(inked, texture.pixels[(size_t(y) * size_t(texture.width) + size_t(x)) * 4 + 3]);
    EXPECT_GT(inked, 128);
}

TEST(Sprites, ProgramDrawnIconsAreRegisteredByName) {
    for (const char* name : {"Coin", "Tick", "Cross", "Badge", "Arrow", "Square"}) {
        const Sprite* sprite = Sprites::Find(name);
        ASSERT_NE(sprite, nullptr) << name;
        // Leaving the index out must find the very same sprite as index 0, not an equal copy.
        EXPECT_EQ(Sprites::Find(name, 0), sprite) << name;
        // Painted: the centre of every icon but the tick is opaque, a corner of every icon but the square clear.
        const Texture2D& texture = *sprite->texture();
        // Maps 0 to 1 across the sprite's own rectangle, not the texture, so it also holds for a
        // sprite that covers only part of a texture. In a 64 wide rectangle 0.02 falls on the
        // pixel at offset 1, just inside the corner.
        auto alphaAt = [&](float u, float v) {
            int x = int(sprite->rect().x + sprite->rect().width * u);
            int y = int(sprite->rect().y + sprite->rect().height * v);
            return texture.pixels[(size_t(y) * size_t(texture.width) + size_t(x)) * 4 + 3];
        };
        if (std::string(name) != "Tick") {
            EXPECT_EQ(alphaAt(0.5f, 0.5f), 255) << name;
        }
        if (std::string(name) != "Square") {
            EXPECT_EQ(alphaAt(0.02f, 0.02f), 0) << name;
        }
    }
    // An index beyond the registered sprites and an unknown name both give null, so callers have
    // to check the result.
    EXPECT_EQ(Sprites::Find("Coin", 1), nullptr);
    EXPECT_EQ(Sprites::Find("NoSuchIcon"), nullptr);
}

}  // namespace
