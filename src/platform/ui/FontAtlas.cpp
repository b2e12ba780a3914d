/*
 * Rasterises glyphs on demand with stb_truetype into one RGBA texture and remembers where each
 * lies. Load opens the faces and must succeed before Glyph returns anything; Glyph looks in its
 * cache, otherwise reserves room with Pack, has PaintBlank bring the pixel buffer up to size and
 * writes the glyph's coverage into the alpha channel. The texture's version rises whenever its
 * pixels or size change, while m_Generation rises just when texture coordinates computed earlier
 * stop being valid.
 */
#include "platform/ui/FontAtlas.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "platform/core/Log.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace {
constexpr int c_AtlasWidth = 1024;
// A whole race's text, in any of the game's languages, fits in 256 rows; the atlas doubles when it needs more.
constexpr int c_AtlasStartHeight = 256;
// Four doublings lead from the starting height to this limit: 512, 1024, 2048, 4096.
constexpr int c_AtlasMaxHeight = 4096;
// Free pixels on each side of a glyph, so filtering at its edge doesn't pick up a neighbour.
constexpr int c_Padding = 1;

// Clears from byte `from` to the end. It must be a multiple of four, as the pattern starts with
// red there; when it equals the size, nothing is written.
void WhiteClear(std::vector<std::uint8_t>& pixels, size_t from) {
    // Transparent white, so that filtering at a glyph's edge blends towards its own colour. One row is set
    // pixel by pixel, the others copied from it.
    constexpr std::uint8_t c_Clear[4] = {255, 255, 255, 0};
    const size_t row = std::min(pixels.size() - from, size_t(c_AtlasWidth) * 4);
    for (size_t i = 0; i < row; ++i) pixels[from + i] = c_Clear[i % 4];
    for (size_t i = from + row; i < pixels.size(); i += row)
        std::copy_n(pixels.begin() + std::ptrdiff_t(from), std::min(row, pixels.size() - i),
                    pixels.begin() + std::ptrdiff_t(i));
}
}  // namespace

// An opened font. stb_truetype's info points into `data` instead of copying it, so the bytes must
// stay unchanged as long as the face is used.
struct FontAtlas::Face {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    FontMetrics metrics;
};

FontAtlas::FontAtlas() {
    m_Texture.width = c_AtlasWidth;
    Clear();
}

// Defined here because destroying the owned faces needs the complete Face type.
FontAtlas::~FontAtlas() = default;

// Fails just when the regular face can't be opened, leaving no faces at all. A missing bold face
// is replaced by the regular one, and a missing fallback file passes without a message.
bool FontAtlas::Load(const std::string& regularPath, const std::string& boldPath, const std::string& fallbackPath) {
    m_Faces.clear();
    m_Fallback.reset();
    Clear();
    auto open = [](const std::string& path, bool required = true) -> std::unique_ptr<Face> {
        std::ifstream file(path, std::ios::binary);
        if (!file) {
            if (required)
                Debug::LogError("Font file not found: " + path + " (package fonts-dejavu-core); labels draw no text");
            return nullptr;
        }
        auto face = std::make_unique<Face>();
        face->data.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        int offset = stbtt_GetFontOffsetForIndex(face->data.data(), 0);
        if (face->data.empty() || offset < 0 || !stbtt_InitFont(&face->info, face->data.data(), offset)) {
            Debug::LogError("Font file is not a TrueType font: " + path + "; labels draw no text");
            return nullptr;
        }
        int ascent = 0, descent = 0, lineGap = 0;
        stbtt_GetFontVMetrics(&face->info, &ascent, &descent, &lineGap);
        float perEm = stbtt_ScaleForMappingEmToPixels(&face->info, 1.0f);
        // Metrics are kept for a size of one pixel per em, to be multiplied by the text size. The
        // font's descent is negative below the baseline and is turned positive: with 1000 units
        // per em, 900 and -200 become 0.9 and 0.2.
        face->metrics = {float(ascent) * perEm, float(-descent) * perEm, float(lineGap) * perEm};
        return face;
    };
    std::unique_ptr<Face> regular = open(regularPath);
    if (!regular) return false;
    m_Faces.push_back(std::move(regular));
    if (std::unique_ptr<Face> bold = open(boldPath))
        m_Faces.push_back(std::move(bold));
    else
        Debug::LogWarning("Bold text falls back to the regular face");
    m_Fallback = open(fallbackPath, false);
    return true;
}

FontMetrics FontAtlas::metrics(FontStyle style) const {
    if (m_Faces.empty()) return {};
    size_t face = style == FontStyle::Bold && m_Faces.size() > 1 ? 1 : 0;
    return m_Faces[face]->metrics;
}

// Empties the glyph map as well, so pointers returned by Glyph before this call must not be used
// after it.
void FontAtlas::Clear() {
    m_Glyphs.clear();
    m_Texture.height = c_AtlasStartHeight;
    // Painted when the first glyph is: a run that lays out no text (every headless one) never fills it.
    m_Texture.pixels.clear();
    m_ShelfX = m_ShelfY = m_ShelfHeight = 0;
    ++m_Texture.version;
    ++m_Generation;
}

// Glyphs keep their pixel positions, but their vertical coordinates are fractions of the height:
// row 128 goes from 0.5 to 0.25 when 256 rows become 512. Hence the new generation.
void FontAtlas::Grow() {
    m_Texture.height *= 2;
    ++m_Texture.version;
    ++m_Generation;
}

// Brings the buffer to the texture's current size and clears just the added part; after Clear that
// is the whole texture, and when the size already fits it does nothing.
void FontAtlas::PaintBlank() {
    // Rows run from the top, so rows added at the end leave every glyph where it was.
    const size_t painted = m_Texture.pixels.size();
    m_Texture.pixels.resize(size_t(m_Texture.width) * size_t(m_Texture.height) * 4);
    WhiteClear(m_Texture.pixels, painted);
}

Vector4 FontAtlas::uv(const GlyphInfo& glyph) const {
    float width = float(m_Texture.width), height = float(m_Texture.height);
    return {float(glyph.atlasX) / width, float(glyph.atlasY) / height,
            float(glyph.atlasX + glyph.x1 - glyph.x0) / width, float(glyph.atlasY + glyph.y1 - glyph.y0) / height};
}

// Fills the atlas in shelves, left to right and then downwards, each as tall as its tallest glyph.
// A 30 by 40 glyph in an empty atlas takes 32 by 42 pixels and lands at (1, 1); the next one on
// that shelf starts at x 33.
bool FontAtlas::Pack(int width, int height, int& x, int& y) {
    if (width + 2 * c_Padding > m_Texture.width || height + 2 * c_Padding > c_AtlasMaxHeight) return false;
    if (m_ShelfX + width + 2 * c_Padding > m_Texture.width) {
        m_ShelfY += m_ShelfHeight;
        m_ShelfX = 0;
        m_ShelfHeight = 0;
    }
    // This also runs for a shelf already in use, since a taller glyph may need more rows than
    // those before it.
    while (m_ShelfY + height + 2 * c_Padding > m_Texture.height) {
        if (m_Texture.height >= c_AtlasMaxHeight) return false;
        Grow();
    }
    x = m_ShelfX + c_Padding;
    y = m_ShelfY + c_Padding;
    m_ShelfX += width + 2 * c_Padding;
    m_ShelfHeight = std::max(m_ShelfHeight, height + 2 * c_Padding);
    return true;
}

const GlyphInfo* FontAtlas::Glyph(FontStyle style, char32_t codePoint, int pixelSize) {
    if (m_Faces.empty()) return nullptr;
    pixelSize = std::clamp(pixelSize, 1, c_MaxPixelSize);
    size_t faceIndex = style == FontStyle::Bold && m_Faces.size() > 1 ? 1 : 0;
    // The code point fills the low 24 bits, the size starts at bit 24 and the face at bit 40, so
    // the parts can't overlap. A glyph taken from the fallback is stored under the face that was
    // asked for.
    std::uint64_t key =
        (std::uint64_t(faceIndex) << 40) | (std::uint64_t(pixelSize) << 24) | std::uint64_t(codePoint & 0xFFFFFF);
    if (auto it = m_Glyphs.find(key); it != m_Glyphs.end()) return &it->second;

    const stbtt_fontinfo* face = &m_Faces[faceIndex]->info;
    int glyphIndex = stbtt_FindGlyphIndex(face, int(codePoint));
    // Index 0 is the font's missing-glyph shape. If the fallback lacks the character too, the
    // requested face's own shape is drawn.
    if (glyphIndex == 0 && m_Fallback)
        if (int fallbackIndex = stbtt_FindGlyphIndex(&m_Fallback->info, int(codePoint)); fallbackIndex != 0) {
            face = &m_Fallback->info;
            glyphIndex = fallbackIndex;
        }
    const stbtt_fontinfo& info = *face;
    float scale = stbtt_ScaleForMappingEmToPixels(&info, float(pixelSize));
    int advance = 0, leftBearing = 0;
    stbtt_GetGlyphHMetrics(&info, glyphIndex, &advance, &leftBearing);
    GlyphInfo glyph;
    glyph.advance = float(advance) * scale;
    // The box is relative to the pen position on the baseline with y downwards, so y0 is negative
    // for what rises above the line.
    stbtt_GetGlyphBitmapBox(&info, glyphIndex, scale, scale, &glyph.x0, &glyph.y0, &glyph.x1, &glyph.y1);
    int width = glyph.x1 - glyph.x0;
    int height = glyph.y1 - glyph.y0;
    if (width > 0 && height > 0) {
        int x = 0, y = 0;
        if (!Pack(width, height, x, y)) {
            // Full at the largest size: start over. Text laid out against the old generation is laid out
            // again by its owner.
            Clear();
            if (!Pack(width, height, x, y)) return nullptr;
        }
        // Must follow Pack, which may have grown or cleared the atlas, and precede the copy, which
        // writes straight into the buffer.
        PaintBlank();
        std::vector<unsigned char> coverage(size_t(width) * size_t(height));
        stbtt_MakeGlyphBitmap(&info, coverage.data(), width, height, width, scale, scale, glyphIndex);
        // Just the fourth byte of each pixel is written; the colour stays the white set by
        // WhiteClear.
        for (int row = 0; row < height; ++row)
            for (int column = 0; column < width; ++column)
                m_Texture.pixels[(size_t(y + row) * size_t(m_Texture.width) + size_t(x + column)) * 4 + 3] =
                    coverage[size_t(row) * size_t(width) + size_t(column)];
        ++m_Texture.version;
        glyph.atlasX = x;
        glyph.atlasY = y;
    } else {
        // A glyph without ink, such as a space, takes no atlas room but is cached for its advance.
        glyph.x0 = glyph.y0 = glyph.x1 = glyph.y1 = 0;
    }
    // Stored last, because a Clear on the way here would have removed the entry.
    return &m_Glyphs.emplace(key, glyph).first->second;
}
