#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/Color.h"
#include "platform/ui/FontAtlas.h"
#include "platform/ui/Rect.h"
#include "platform/ui/RichText.h"

/// Where text sits in its rectangle.
enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

/// One glyph or inline sprite, placed in the label's space (y up).
struct TextQuad {
    const Texture2D* texture = nullptr;
    Vector2 min{0, 0};
    Vector2 max{0, 0};
    /// u0, v0 at the top left, u1, v1 at the bottom right.
    Vector4 uv{0, 0, 1, 1};
    /// From a colour tag; none takes the label's colour. Sprites are drawn untinted.
    std::optional<Color> color;
    bool sprite = false;
};

struct TextLayoutSettings {
    Rect rect;
    TextAlignment alignment = TextAlignment::TopLeft;
    /// Breaks lines at spaces, or between ideographs and kana, to keep within the width; a word is never split:
    /// one longer than the line overflows it.
    bool wordWrapping = true;
    /// Window pixels per unit: glyphs are rasterised at font size × this.
    float pixelsPerUnit = 1;
    /// Glyphs are never rasterised smaller than this.
    int minimumPixelSize = 1;
    /// The whole text in bold, as well as inside `<b>` tags.
    bool bold = false;
};

/// Laid-out text; its texture coordinates hold while the atlas keeps `atlasGeneration`.
struct TextLayout {
    std::vector<TextQuad> quads;
    /// The lines' extent (advance widths and line heights), whether or not it fits the rectangle.
    Rect bounds;
    int lineCount = 0;
    std::uint64_t atlasGeneration = 0;
};

/// Lays parsed rich text out in the rectangle. Sprites are looked up by name in the sprite registry; one
/// that is missing is left out with a warning. With no font loaded the layout is empty.
TextLayout LayoutText(const std::vector<RichTextElement>& elements, const TextLayoutSettings& settings,
                      FontAtlas& atlas);
