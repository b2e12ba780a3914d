/*
 * Turns the table of balance lines into four PNG charts. Each chart gets a fresh Canvas, a white
 * pixel buffer that takes shapes through an IconPainter and text by blending glyphs from one
 * shared FontAtlas. The two chart functions first scan the lines for scale and names, then call
 * Frame, plot the data over its grid and finish with Legend. Colour is tied to meaning by index
 * alone: the skill or chunk at position i and legend row i take the same palette entry, so both
 * must be walked in the same order.
 */
#include "app/BalanceCharts.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include <fmt/format.h>

#include "app/Balance.h"
#include "platform/core/Color.h"
#include "platform/render/Texture2D.h"
#include "platform/render/TextureFiles.h"
#include "platform/ui/FontAtlas.h"
#include "platform/ui/IconPainter.h"

namespace fs = std::filesystem;

namespace {
constexpr int c_Width = 960;
constexpr int c_Height = 540;
// The plot's frame inside the picture: room for the title above, the axis labels left and below, the legend right.
constexpr float c_Left = 80, c_Right = c_Width - 200, c_Top = 60, c_Bottom = c_Height - 60;
constexpr int c_TitleSize = 24, c_LabelSize = 15;
// Intervals on the value axis, so Frame draws six grid lines, counting the one at zero. NiceMax
// picks its top value to suit this number.
constexpr int c_Ticks = 5;
constexpr int c_LevelsPerBand = 5;
// The chunk mix names this many chunks; the rest are drawn together as "other".
constexpr size_t c_NamedChunks = 13;

const Color c_Ink{0.15f, 0.15f, 0.18f, 1};
const Color c_Grid{0.85f, 0.86f, 0.88f, 1};
// Told apart by people with the common colour-vision deficiencies (the Okabe-Ito set), then a few more.
const Color c_Palette[] = {{0.0f, 0.45f, 0.70f, 1},  {0.90f, 0.62f, 0.0f, 1},  {0.0f, 0.62f, 0.45f, 1},
                           {0.80f, 0.40f, 0.0f, 1},  {0.34f, 0.71f, 0.91f, 1}, {0.80f, 0.47f, 0.65f, 1},
                           {0.94f, 0.89f, 0.26f, 1}, {0.45f, 0.45f, 0.45f, 1}, {0.55f, 0.27f, 0.07f, 1},
                           {0.40f, 0.20f, 0.60f, 1}, {0.60f, 0.80f, 0.20f, 1}, {0.10f, 0.10f, 0.40f, 1},
                           {1.0f, 0.50f, 0.50f, 1},  {0.75f, 0.75f, 0.75f, 1}};
// Fourteen colours are just enough for the thirteen named chunks plus "other". Lookups take the
// index modulo this size, so a fifteenth skill would start again at the first colour.
constexpr size_t c_PaletteSize = sizeof c_Palette / sizeof c_Palette[0];

/// A white picture with shapes and text placed in pixels from its top left.
class Canvas {
public:
    // Not copyable: the painter is built on this object's own picture, so a copied painter would
    // not belong to the copied picture.
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    // The painter's area is a square of the picture's width, 960 by 960, although the picture is
    // only 540 high. At() relies on this; the square's lower 420 rows have no pixels behind them.
    explicit Canvas(FontAtlas& font) : m_Font(font), m_Painter(m_Picture, Rect{0, 0, c_Width, c_Width}) {
        m_Picture.width = c_Width;
        m_Picture.height = c_Height;
        // Four bytes a pixel, all 255, make an opaque white background.
        m_Picture.pixels.assign(size_t(c_Width) * c_Height * 4, 255);
    }

    void Box(float x0, float y0, float x1, float y1, const Color& color) {
        const Vector2 corners[] = {At(x0, y0), At(x1, y0), At(x1, y1), At(x0, y1)};
        m_Painter.Polygon(corners, color);
    }
    void Line(float x0, float y0, float x1, float y1, float width, const Color& color) {
        // Widths arrive in pixels and the painter works in its unit square, so 3 pixels become
        // 3/960.
        m_Painter.Stroke(At(x0, y0), At(x1, y1), width / c_Width, color);
    }
    void Dot(float x, float y, float radius, const Color& color) { m_Painter.Disc(At(x, y), radius / c_Width, color); }

    /// Text on a baseline at y; `align` 0 puts its left end at x, 0.5 its middle, 1 its right end.
    void Text(float x, float y, const std::string& text, int size, const Color& color, float align = 0) {
        x -= TextWidth(text, size) * align;
        // Text is drawn byte by byte, one glyph for each. The unsigned type keeps bytes above 127
        // from turning into negative character codes.
        for (unsigned char c : text) {
            const GlyphInfo* glyph = m_Font.Glyph(FontStyle::Normal, c, size);
            if (!glyph) return;
            Blit(*glyph, int(std::lround(x)), int(std::lround(y)), color);
            x += glyph->advance;
        }
    }
    float TextWidth(const std::string& text, int size) {
        float width = 0;
        for (unsigned char c : text)
            if (const GlyphInfo* glyph = m_Font.Glyph(FontStyle::Normal, c, size)) width += glyph->advance;
        return width;
    }

    const Texture2D& picture() const { return m_Picture; }

private:
    // The painter's unit square spans the picture's width both ways, so strokes keep their width in any direction.
    static Vector2 At(float x, float y) { return {x / c_Width, 1 - y / c_Width}; }

    void Blit(const GlyphInfo& glyph, int penX, int baseline, const Color& color) {
        const Texture2D& atlas = m_Font.texture();
        for (int row = 0; row < glyph.y1 - glyph.y0; ++row)
            for (int column = 0; column < glyph.x1 - glyph.x0; ++column) {
                const int px = penX + glyph.x0 + column, py = baseline + glyph.y0 + row;
                // Glyph pixels outside the picture are skipped one by one, so text running over an
                // edge is cut off instead of writing outside the buffer.
                if (px < 0 || py < 0 || px >= c_Width || py >= c_Height) continue;
                // Only the atlas pixel's fourth byte, its alpha, is read as the glyph's coverage;
                // the colour comes from the caller.
                const float alpha =
                    atlas
                        .pixels[(size_t(glyph.atlasY + row) * size_t(atlas.width) + size_t(glyph.atlasX + column)) * 4 +
                                3] /
                    255.0f;
                std::uint8_t* pixel = &m_Picture.pixels[(size_t(py) * c_Width + size_t(px)) * 4];
                // Blends the text colour over what is already there. Ink red 0.15 at half coverage
                // on white gives 38.25 * 0.5 + 255 * 0.5, stored as 147. The picture's own alpha
                // byte is not touched and stays 255.
                const float source[3] = {color.r, color.g, color.b};
                for (int c = 0; c < 3; ++c)
                    pixel[c] = std::uint8_t(std::lround(source[c] * 255 * alpha + pixel[c] * (1 - alpha)));
            }
    }

    FontAtlas& m_Font;
    // Must stay declared before m_Painter: members are constructed in declaration order, and the
    // painter's constructor is given this picture.
    Texture2D m_Picture;
    IconPainter m_Painter;
};

/// The smallest round number at or above `value` that divides well into the axis' ticks.
float NiceMax(float value) {
    // An all-zero chart still gets an axis up to 1, which also keeps LineChart from dividing by
    // zero and log10 from seeing a zero.
    if (value <= 0) return 1;
    // The power of ten at or below one tick's share of the value. For 37 the share is 7.4 and the
    // step 1; the factors then offer 5, 10, 12.5, 25 and 50, and 50 is the first to reach 37,
    // giving ticks 10 apart.
    const float step = std::pow(10.0f, std::floor(std::log10(value / c_Ticks)));
    for (float factor : {1.0f, 2.0f, 2.5f, 5.0f, 10.0f})
        if (step * factor * c_Ticks >= value) return step * factor * c_Ticks;
    // Factor 10 should reach the value, since the step is more than a tenth of its tick share;
    // this covers float rounding.
    return value;
}

// Draws the title, the grid with its value labels, and the two axes. With `percent` the values are
// shares, so yMax 1 is labelled from 0 % to 100 %. It goes first, so that the data is painted over
// the grid lines.
void Frame(Canvas& canvas, const std::string& title, const std::string& axis, float yMax, bool percent) {
    canvas.Text(c_Left, c_Top - 25, title, c_TitleSize, c_Ink);
    for (int tick = 0; tick <= c_Ticks; ++tick) {
        const float value = yMax * float(tick) / c_Ticks;
        // Picture y grows downwards, so tick 0 sits at c_Bottom (480) and each further tick lies
        // 84 pixels higher, up to c_Top (60).
        const float y = c_Bottom - (c_Bottom - c_Top) * float(tick) / c_Ticks;
        canvas.Line(c_Left, y, c_Right, y, 1, c_Grid);
        const std::string text = percent ? fmt::format("{:.0f} %", value * 100) : fmt::format("{:g}", value);
        // Right-aligned to end 8 pixels left of the axis; the baseline is 5 pixels below the grid
        // line so that the digits sit roughly centred on it.
        canvas.Text(c_Left - 8, y + 5, text, c_LabelSize, c_Ink, 1);
    }
    canvas.Line(c_Left, c_Bottom, c_Right, c_Bottom, 1.5f, c_Ink);
    canvas.Line(c_Left, c_Top, c_Left, c_Bottom, 1.5f, c_Ink);
    canvas.Text((c_Left + c_Right) / 2, c_Height - 15, axis, c_LabelSize, c_Ink, 0.5f);
}

void Legend(Canvas& canvas, const std::vector<std::string>& names) {
    for (size_t i = 0; i < names.size(); ++i) {
        const float y = c_Top + 10 + float(i) * 24;
        // A 14-pixel swatch. Its colour follows from the row number, so the names must come in the
        // order in which the chart gave out its colours.
        canvas.Box(c_Right + 20, y - 11, c_Right + 34, y + 3, c_Palette[i % c_PaletteSize]);
        canvas.Text(c_Right + 42, y + 2, names[i], c_LabelSize, c_Ink);
    }
}

/// One line per skill over the levels measured, each level a dot.
Canvas& LineChart(Canvas& canvas, const std::vector<BalanceLine>& lines, const std::string& title, bool percent,
                  float (*value)(const BalanceLine&)) {
    std::vector<float> skills;
    // Needs at least one line; WriteBalanceCharts returns before drawing when there are none.
    int low = lines.front().level, high = lines.front().level;
    float top = 0;
    for (const BalanceLine& line : lines) {
        if (std::find(skills.begin(), skills.end(), line.skill) == skills.end()) skills.push_back(line.skill);
        low = std::min(low, line.level);
        high = std::max(high, line.level);
        top = std::max(top, value(line));
    }
    // Win rates keep the full 0 to 1 scale even when all are low, so charts of different runs
    // compare directly. Other figures scale to their largest value.
    const float yMax = percent ? 1.0f : NiceMax(top);
    Frame(canvas, title, "level", yMax, percent);
    const float inset = 30;
    // Places a level by its number, not its position in the list, so gaps between measured levels
    // show. Levels 1 to 30 run from x 110 to 730; a single level goes in the middle, which also
    // avoids dividing by zero.
    const auto xOf = [&](int level) {
        return high == low ? (c_Left + c_Right) / 2
                           : c_Left + inset + (c_Right - c_Left - 2 * inset) * float(level - low) / float(high - low);
    };
    std::vector<int> levels;
    for (const BalanceLine& line : lines)
        if (std::find(levels.begin(), levels.end(), line.level) == levels.end()) levels.push_back(line.level);
    // Label every level while they fit, else about ten of them.
    const size_t every = std::max<size_t>(1, levels.size() / 10);
    // Thirty levels give a stride of 3, labelling the first, fourth, seventh and so on; fewer than
    // twenty give a stride of 1.
    for (size_t i = 0; i < levels.size(); i += every)
        canvas.Text(xOf(levels[i]), c_Bottom + 20, std::to_string(levels[i]), c_LabelSize, c_Ink, 0.5f);

    std::vector<std::string> names;
    for (size_t s = 0; s < skills.size(); ++s) {
        const Color& color = c_Palette[s % c_PaletteSize];
        names.push_back(fmt::format("skill {:g}", skills[s]));
        // A negative lastX means that no dot has been drawn yet for this skill; real positions lie
        // well right of zero. Dots are joined in the order of `lines`, so the levels must ascend
        // for the curve to run left to right.
        float lastX = -1, lastY = 0;
        for (const BalanceLine& line : lines) {
            if (line.skill != skills[s]) continue;
            const float x = xOf(line.level), y = c_Bottom - (c_Bottom - c_Top) * std::min(1.0f, value(line) / yMax);
            if (lastX >= 0) canvas.Line(lastX, lastY, x, y, 3, color);
            canvas.Dot(x, y, 5, color);
            lastX = x;
            lastY = y;
        }
    }
    Legend(canvas, names);
    return canvas;
}

/// For each band of five levels, the share of each chunk among the chunks laid there, all skills together.
Canvas& ChunkMixChart(Canvas& canvas, const std::vector<BalanceLine>& lines) {
    // Keyed by band number from 0: levels 1 to 5 fall in band 0, level 6 in band 1. The map's
    // order puts the bars in ascending order from left to right.
    std::map<int, std::map<std::string, int>> bands;
    std::map<std::string, int> overall;
    for (const BalanceLine& line : lines)
        for (const auto& [chunk, count] : line.chunks) {
            bands[(line.level - 1) / c_LevelsPerBand][chunk] += count;
            overall[chunk] += count;
        }
    std::vector<std::pair<std::string, int>> ranked(overall.begin(), overall.end());
    // Most frequent first over all bands, so a chunk keeps its colour and place in the stack in
    // each bar. The stable sort leaves ties in the map's alphabetical order, which keeps the chart
    // repeatable.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    std::vector<std::string> names;
    for (size_t i = 0; i < ranked.size() && i < c_NamedChunks; ++i) names.push_back(ranked[i].first);
    if (ranked.size() > c_NamedChunks) names.push_back("other");

    Frame(canvas, "Chunk mix by level band", "levels", 1, true);
    // The floor of 1 avoids dividing by zero when no line has chunks; the frame is then drawn
    // without bars.
    const float slot = (c_Right - c_Left) / float(std::max<size_t>(1, bands.size()));
    float x = c_Left;
    for (const auto& [band, counts] : bands) {
        int total = 0;
        for (const auto& [chunk, count] : counts) total += count;
        float y = c_Bottom;
        for (size_t i = 0; i < names.size(); ++i) {
            int count = 0;
            // Gathers the band's chunks that did not make the named list, so that the stack still
            // adds up to the band's total.
            if (names[i] == "other") {
                for (const auto& [chunk, n] : counts)
                    if (std::find(names.begin(), names.end(), chunk) == names.end()) count += n;
            } else if (auto it = counts.find(names[i]); it != counts.end()) {
                count = it->second;
            }
            // A share of this band's own total, so bars fill the plot's height however many races
            // lie behind them. 30 of 120 chunks take a quarter of 420, or 105 pixels.
            const float height = (c_Bottom - c_Top) * float(count) / float(std::max(1, total));
            canvas.Box(x + slot * 0.15f, y - height, x + slot * 0.85f, y, c_Palette[i % c_PaletteSize]);
            y -= height;
        }
        // Gives the band's nominal range, "6-10" for band 1, even if only some of those levels
        // were measured.
        const int first = band * c_LevelsPerBand + 1;
        canvas.Text(x + slot / 2, c_Bottom + 20, fmt::format("{}-{}", first, first + c_LevelsPerBand - 1), c_LabelSize,
                    c_Ink, 0.5f);
        x += slot;
    }
    Legend(canvas, names);
    return canvas;
}
}  // namespace

std::vector<fs::path> WriteBalanceCharts(const std::vector<BalanceLine>& lines, const fs::path& folder) {
    std::vector<fs::path> written;
    if (lines.empty()) return written;
    FontAtlas font;
    font.Load();
    // The returned list holds the files that were really written; a failed write does not stop the
    // later charts.
    const auto write = [&](const char* name, const Canvas& canvas) {
        if (TextureFiles::WritePng(folder / name, canvas.picture())) written.push_back(folder / name);
    };
    {
        // Each chart has its own block and canvas, as drawing adds to what a canvas already holds.
        Canvas canvas(font);
        write("win_rate.png", LineChart(canvas, lines, "Win rate by level", true,
                                        [](const BalanceLine& line) { return float(line.WinRate()); }));
    }
    {
        Canvas canvas(font);
        write("race_seconds.png", LineChart(canvas, lines, "Race duration by level (median seconds)", false,
                                            [](const BalanceLine& line) { return float(line.MedianRaceSeconds()); }));
    }
    {
        Canvas canvas(font);
        write("coins.png", LineChart(canvas, lines, "Coins per race by level (median)", false,
                                     [](const BalanceLine& line) { return float(line.MedianCoins()); }));
    }
    {
        Canvas canvas(font);
        write("chunk_mix.png", ChunkMixChart(canvas, lines));
    }
    return written;
}
