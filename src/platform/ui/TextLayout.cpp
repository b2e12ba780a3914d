/*
 * Places rich text in a rectangle as textured quads. MakeItems flattens the elements into items
 * with advances, BreakLines groups them into lines, MeasureLines gives the lines their widths and
 * heights, and LayoutText then walks them from the top down. Lines refer to items by index, so the
 * item list must stay as it is once lines are broken. Asking the atlas for glyphs can clear or
 * grow it, which is why texture coordinates are read only after every glyph has been requested.
 * The y axis points up, so moving down the text subtracts.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/ui/Sprite.h"

namespace {
// Inline sprites are one em tall and sit slightly below the baseline, like digits beside them.
constexpr float c_SpriteDescent = 0.1f;

// The unit of breaking and placing. `size` and `advance` are in the label's units, while the
// glyph's box is in atlas pixels and is converted by `unitsPerPixel`.
struct Item {
    enum class Kind { Glyph, Sprite, Break };
    Kind kind = Kind::Glyph;
    float size = 0;
    bool bold = false;
    bool space = false;
    /// A line may start here although no space comes before: between ideographs or kana.
    bool breakBefore = false;
    float advance = 0;
    float unitsPerPixel = 0;
    GlyphInfo glyph;
    // Borrowed from the sprite registry; null for glyphs and breaks.
    const Sprite* sprite = nullptr;
    std::optional<Color> color;
};

// Decodes UTF-8; a broken sequence reads as one replacement character.
char32_t NextCodePoint(const std::string& text, size_t& i) {
    auto byte = [&](size_t at) { return static_cast<unsigned char>(text[at]); };
    unsigned char lead = byte(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    // The number of bytes that follow the lead byte. Zero marks a byte that cannot start a
    // sequence, such as a stray continuation byte.
    int extra = (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : 0;
    if (extra == 0 || i + size_t(extra) >= text.size()) {
        ++i;
        return 0xFFFD;
    }
    // Keeps the lead's payload bits: five, four or three of them for one, two or three following
    // bytes. The bytes E3 80 82 start as 3, become 0xC0 and end as 0x3002, the full stop "。".
    char32_t code = lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        if ((byte(i + size_t(k)) & 0xC0) != 0x80) {
            // Stops in front of the offending byte, so that a letter after a broken sequence is
            // still read as itself.
            i += size_t(k);
            return 0xFFFD;
        }
        code = (code << 6) | (byte(i + size_t(k)) & 0x3F);
    }
    i += size_t(extra) + 1;
    return code;
}

// A name is looked up among all sprites, and the asset and index are then ignored.
const Sprite* FindSprite(const RichTextElement& element) {
    if (!element.spriteName.empty()) return Sprites::Find(element.spriteName);
    return Sprites::Find(element.spriteAsset, element.spriteIndex);
}

/// Chinese, Japanese and Korean text has no spaces: a line may break between any two of its characters.
bool IsIdeographic(char32_t code) {
    // The full stop "。" (0x3002) lies outside these ranges, so a break after it comes from the
    // ideograph that follows.
    return (code >= 0x3040 && code < 0x3100) || (code >= 0x3400 && code < 0xA000) ||
           (code >= 0xAC00 && code < 0xD7B0) || (code >= 0xF900 && code < 0xFB00) || (code >= 0xFF66 && code < 0xFFA0);
}

/// Closing marks stay on the line of what they close (no line starts with "。" or "！").
bool MustNotStartLine(char32_t code) {
    // Overrides IsIdeographic: "ー" lies in the kana range, yet no break is offered before it.
    switch (code) {
        case U'、':
        case U'。':
        case U'，':
        case U'．':
        case U'！':
        case U'？':
        case U'）':
        case U'」':
        case U'』':
        case U'ー':
        case U'…':
        case U'!':
        case U'?':
        case U'.':
        case U',':
        case U':':
        case U';':
        case U')':
            return true;
        default:
            return false;
    }
}

// The space dropped at a wrap belongs to neither line. `width` leaves out trailing spaces; ascent,
// descent and gap are each the largest among the line's pieces.
struct Line {
    size_t begin = 0, end = 0;  // items, the break excluded
    float width = 0;
    float ascent = 0, descent = 0, gap = 0;
};

std::vector<Item> MakeItems(const std::vector<RichTextElement>& elements, const TextLayoutSettings& settings,
                            FontAtlas& atlas) {
    std::vector<Item> items;
    for (const RichTextElement& element : elements) {
        bool bold = settings.bold || element.bold;
        switch (element.kind) {
            case RichTextElement::Kind::LineBreak: {
                Item item;
                item.kind = Item::Kind::Break;
                item.size = element.fontSize;
                item.bold = bold;
                items.push_back(item);
                break;
            }
            case RichTextElement::Kind::Sprite: {
                const Sprite* sprite = FindSprite(element);
                if (!sprite) {
                    Debug::LogWarning("Rich text sprite not found: " + (element.spriteName.empty()
                                                                            ? "\"" + element.spriteAsset + "\" index " +
                                                                                  std::to_string(element.spriteIndex)
                                                                            : "\"" + element.spriteName + "\""));
                    // A missing sprite leaves no item and so takes no room.
                    break;
                }
                Item item;
                item.kind = Item::Kind::Sprite;
                item.size = element.fontSize;
                item.sprite = sprite;
                // One em tall, with the width following the picture: a region twice as wide as
                // high advances 60 at size 30.
                item.advance = element.fontSize * sprite->aspect();
                items.push_back(item);
                break;
            }
            case RichTextElement::Kind::Text: {
                // Size 20 at 1.5 pixels per unit is drawn at 30 pixels, and each pixel then spans
                // 20/30 of a unit, so an advance of 18 pixels becomes 12 units. Clamping changes
                // only the drawn resolution, since `unitsPerPixel` makes up for it. The lower
                // bound of 1 keeps that division from dividing by zero. The minimum must not
                // exceed c_MaxPixelSize, or std::clamp is undefined.
                int pixelSize = std::clamp(int(std::lround(element.fontSize * settings.pixelsPerUnit)),
                                           std::max(1, settings.minimumPixelSize), FontAtlas::c_MaxPixelSize);
                FontStyle style = bold ? FontStyle::Bold : FontStyle::Normal;
                // Starts at zero for each element, so no break between ideographs is offered
                // before an element's first character.
                char32_t previous = 0;
                for (size_t i = 0; i < element.text.size();) {
                    char32_t code = NextCodePoint(element.text, i);
                    const bool breakBefore =
                        (IsIdeographic(code) || IsIdeographic(previous)) && previous != 0 && !MustNotStartLine(code);
                    // Recorded before the glyph look-up, so a character without a glyph still
                    // counts as the neighbour of the next one.
                    previous = code;
                    // A tab becomes one ordinary space, in width and as a place to break.
                    if (code == '\t') code = ' ';
                    const GlyphInfo* glyph = atlas.Glyph(style, code, pixelSize);
                    if (!glyph) continue;
                    Item item;
                    item.size = element.fontSize;
                    item.bold = bold;
                    item.space = code == ' ';
                    item.breakBefore = breakBefore;
                    item.glyph = *glyph;
                    item.unitsPerPixel = element.fontSize / float(pixelSize);
                    item.advance = glyph->advance * item.unitsPerPixel;
                    item.color = element.color;
                    items.push_back(item);
                }
                break;
            }
        }
    }
    return items;
}

// A line breaks at its last space (which goes) or between ideographs; a word is never split between its letters:
// one longer than the line overflows it.
std::vector<Line> BreakLines(const std::vector<Item>& items, const TextLayoutSettings& settings) {
    std::vector<Line> lines;
    Line line;
    // The advance of the current line so far, spaces included.
    float x = 0;
    // Where the next line may start, and whether the item there (a space) is dropped.
    size_t lastBreak = SIZE_MAX;
    bool breakDropsItem = false;
    auto close = [&](size_t end) {
        line.end = end;
        lines.push_back(line);
        line = Line{};
    };
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        if (item.kind == Item::Kind::Break) {
            close(i);
            // The break item itself belongs to no line.
            line.begin = i + 1;
            x = 0;
            lastBreak = SIZE_MAX;
            continue;
        }
        // A break at the line's own start would only produce an empty line.
        if (item.breakBefore && i > line.begin) {
            lastBreak = i;
            breakDropsItem = false;
        }
        const bool overflows = x + item.advance > settings.rect.width;
        // Spaces never cause a wrap; they may hang over the edge. With width 100, letters of 30
        // and a space of 10, "aa bb" reaches 100 at the first b, which still fits. The second b
        // overflows, so the line closes at the space and the next one starts at the first b.
        if (settings.wordWrapping && !item.space && overflows && lastBreak != SIZE_MAX && lastBreak >= line.begin &&
            (lastBreak > line.begin || breakDropsItem)) {
            close(lastBreak);
            const size_t resume = lastBreak + (breakDropsItem ? 1 : 0);
            line.begin = resume;
            x = 0;
            // The items already passed since the break move down with it: in that example x
            // restarts at 30, and the second b brings it to 60.
            for (size_t k = resume; k < i; ++k) x += items[k].advance;
            lastBreak = SIZE_MAX;
        }
        // Runs after the overflow test and after the ideograph case, so a space following an
        // ideograph is still recorded as one to drop. Of two spaces in a row only the second is
        // dropped; the first stays on the line but is left out of its width.
        if (item.space) {
            lastBreak = i;
            breakDropsItem = true;
        }
        x += item.advance;
    }
    // The last line is closed even when empty, so a text without items has one line and a text
    // ending in a break has an empty line after it.
    close(items.size());
    return lines;
}

// Adds to the widths and heights already in `lines`, so it expects them fresh from BreakLines.
void MeasureLines(std::vector<Line>& lines, const std::vector<Item>& items, const TextLayoutSettings& settings,
                  FontAtlas& atlas, float fontSizeOfEmptyText) {
    for (Line& line : lines) {
        // A line's height follows its tallest piece; an empty line takes the size of the break that ends it.
        size_t trimmed = line.end;
        while (trimmed > line.begin && items[trimmed - 1].space) --trimmed;
        // Trailing spaces are left out, or they would push centred and right-aligned lines to the
        // left.
        for (size_t i = line.begin; i < trimmed; ++i) line.width += items[i].advance;
        bool any = false;
        // The font metrics are per unit of size. Ascent and descent grow separately, so pieces of
        // different sizes share one baseline.
        auto grow = [&](float size, bool bold) {
            FontMetrics metrics = atlas.metrics(bold || settings.bold ? FontStyle::Bold : FontStyle::Normal);
            line.ascent = std::max(line.ascent, metrics.ascent * size);
            line.descent = std::max(line.descent, metrics.descent * size);
            line.gap = std::max(line.gap, metrics.lineGap * size);
            any = true;
        };
        for (size_t i = line.begin; i < line.end; ++i) grow(items[i].size, items[i].bold);
        // The empty line after a final break takes that break's size, and a text without items
        // takes the size passed in.
        if (!any) {
            if (line.end < items.size())
                grow(items[line.end].size, items[line.end].bold);
            else if (line.begin > 0)
                grow(items[line.begin - 1].size, items[line.begin - 1].bold);
            else
                grow(fontSizeOfEmptyText, false);
        }
    }
}
}  // namespace

TextLayout LayoutText(const std::vector<RichTextElement>& elements, const TextLayoutSettings& settings,
                      FontAtlas& atlas) {
    TextLayout layout;
    // Without a loaded font the result is a default layout with no quads.
    if (!atlas.loaded()) return layout;
    std::uint64_t generation = atlas.generation();
    std::vector<Item> items = MakeItems(elements, settings, atlas);
    // The atlas was cleared part way: the earlier glyphs' places are gone, so start again. (When it only
    // grew, the places hold; the coordinates are worked out below from its final size.)
    if (atlas.generation() != generation) items = MakeItems(elements, settings, atlas);

    float baseSize = elements.empty() ? 0 : elements.front().fontSize;
    std::vector<Line> lines = BreakLines(items, settings);
    MeasureLines(lines, items, settings, atlas, baseSize);

    float height = 0;
    float widest = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        // The gap counts only between lines: two lines of ascent 16, descent 4 and gap 2 are 42
        // high, not 44.
        height += lines[i].ascent + lines[i].descent + (i + 1 < lines.size() ? lines[i].gap : 0);
        widest = std::max(widest, lines[i].width);
    }
    const Rect& rect = settings.rect;
    // Relies on the alignments being numbered row by row from the top left: 5 gives column 2 and
    // row 1, which is middle right.
    int column = int(settings.alignment) % 3;  // 0 left, 1 centre, 2 right
    int row = int(settings.alignment) / 3;     // 0 top, 1 middle, 2 bottom
    // The top edge of the whole block. In a rectangle from 0 to 100 a text 40 high starts at 100,
    // 70 or 40. A text that is too tall is not clipped here and runs past the bottom, both ends or
    // the top.
    float top = row == 0 ? rect.yMax() : row == 1 ? rect.center().y + height * 0.5f : rect.yMin() + height;
    auto lineStart = [&](float width) {
        return column == 0 ? rect.xMin() : column == 1 ? rect.center().x - width * 0.5f : rect.xMax() - width;
    };

    float y = top;
    for (size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        float baseline = y - line.ascent;
        float x = lineStart(line.width);
        for (size_t i = line.begin; i < line.end; ++i) {
            const Item& item = items[i];
            if (item.kind == Item::Kind::Sprite) {
                // At size 30 the sprite reaches from 3 below the baseline to 27 above it.
                float bottom = baseline - item.size * c_SpriteDescent;
                // Asking for the texture also triggers a painting that was put off.
                layout.quads.push_back({item.sprite->texture().get(),
                                        {x, bottom},
                                        {x + item.advance, bottom + item.size},
                                        item.sprite->uv(),
                                        std::nullopt,
                                        true});
            } else if (item.glyph.x1 > item.glyph.x0) {
                // Glyph boxes measure y downwards from the baseline, so y1 gives the lower corner.
                // With y0 = -20, y1 = 4 and a scale of 0.5 the quad spans from 2 below to 10
                // above.
                const GlyphInfo& g = item.glyph;
                float scale = item.unitsPerPixel;
                layout.quads.push_back({&atlas.texture(),
                                        {x + float(g.x0) * scale, baseline - float(g.y1) * scale},
                                        {x + float(g.x1) * scale, baseline - float(g.y0) * scale},
                                        atlas.uv(g),
                                        item.color,
                                        false});
            }
            // Applies to glyphs without a box too, which is how spaces take up room without a
            // quad.
            x += item.advance;
        }
        y = baseline - line.descent - line.gap;
    }
    layout.lineCount = int(lines.size());
    // Names the state of the atlas these coordinates belong to; once the atlas has moved on to
    // another generation, they no longer hold.
    layout.atlasGeneration = atlas.generation();
    layout.bounds = {lineStart(widest), top - height, widest, height};
    return layout;
}
