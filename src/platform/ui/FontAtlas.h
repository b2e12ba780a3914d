#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/math/Types.h"
#include "platform/render/Texture2D.h"

enum class FontStyle { Normal, Bold };

/// One rasterised glyph: metrics in pixels at the size it was made for, y growing down from the baseline.
struct GlyphInfo {
    /// Pen advance to the next glyph.
    float advance = 0;
    /// The bitmap's box relative to the pen on the baseline; empty for blanks such as the space.
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    /// The bitmap's top left corner in the atlas, in pixels.
    int atlasX = 0, atlasY = 0;
};

/// Vertical metrics as fractions of the font size (the em).
struct FontMetrics {
    float ascent = 0;
    /// Below the baseline, positive.
    float descent = 0;
    float lineGap = 0;
};

/// DejaVu Sans (regular and bold) rasterised on demand with stb_truetype into one shared atlas: white RGB,
/// with IPA Gothic (fonts-ipafont-gothic), when installed, for the characters DejaVu lacks (Japanese);
/// coverage in alpha. Glyphs are cached by style, code point and pixel size. A full atlas first grows
/// taller (keeping its glyphs where they are), and at its largest is cleared; either way `generation`
/// moves on, so whoever holds texture coordinates from an earlier generation lays its text out again.
class FontAtlas {
public:
    static constexpr const char* c_RegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* c_BoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    /// Optional: without it, characters DejaVu lacks draw as its missing-glyph box.
    static constexpr const char* c_FallbackPath = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
    /// Largest pixel size rasterised; bigger text is drawn from glyphs of this size, stretched.
    static constexpr int c_MaxPixelSize = 256;

    FontAtlas();
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    /// Reads the font files, logging one error per file that is missing or unreadable; a missing bold file
    /// falls back to the regular face. Returns whether text can be drawn.
    bool Load(const std::string& regularPath = c_RegularPath, const std::string& boldPath = c_BoldPath,
              const std::string& fallbackPath = c_FallbackPath);
    bool loaded() const { return !m_Faces.empty(); }

    /// The glyph of a code point (the font's missing-glyph box when it has none), rasterised on first use;
    /// null when no font is loaded. The pointer stays valid until the atlas is cleared.
    const GlyphInfo* Glyph(FontStyle style, char32_t codePoint, int pixelSize);
    FontMetrics metrics(FontStyle style) const;
    /// The glyph's texture coordinates in the atlas as it is now: u0, v0 (top left), u1, v1 (bottom right).
    Vector4 uv(const GlyphInfo& glyph) const;

    const Texture2D& texture() const { return m_Texture; }
    std::uint64_t generation() const { return m_Generation; }

private:
    struct Face;
    bool Pack(int width, int height, int& x, int& y);
    void Grow();
    /// Gives every row of the atlas's height its pixels, the ones added transparent white.
    void PaintBlank();
    void Clear();

    std::vector<std::unique_ptr<Face>> m_Faces;  // regular first, then bold when it loaded
    std::unique_ptr<Face> m_Fallback;
    std::unordered_map<std::uint64_t, GlyphInfo> m_Glyphs;
    Texture2D m_Texture;
    std::uint64_t m_Generation = 0;
    int m_ShelfX = 0, m_ShelfY = 0, m_ShelfHeight = 0;
};
