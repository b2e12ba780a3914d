/*
 * Turns shapes given in a unit square with y up into blended pixels of one texture area. Each
 * public shape is reduced to a bounding rectangle and a yes-or-no test for a point, and Paint does
 * the sampling and blending for them all. Nothing is kept between calls but the pixels themselves,
 * so a later shape lies over an earlier one and the order of calls decides the picture.
 */
#include "platform/ui/IconPainter.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Texture2D.h"

namespace {
constexpr int c_SamplesPerAxis = 4;

float SegmentDistance(Vector2 point, Vector2 a, Vector2 b) {
    Vector2 ab = b - a;
    float lengthSquared = glm::dot(ab, ab);
    // Clamping t keeps the nearest point on the segment, which is what rounds the ends of a
    // stroke. When both ends coincide t stays 0, so the stroke becomes a disc.
    float t = lengthSquared > 0 ? std::clamp(glm::dot(point - a, ab) / lengthSquared, 0.0f, 1.0f) : 0.0f;
    return glm::length(point - (a + ab * t));
}

Rect Around(Vector2 center, float radius) { return {center.x - radius, center.y - radius, 2 * radius, 2 * radius}; }
}  // namespace

// Icons are painted at start-up; testing only the pixels a shape can reach keeps thin strokes and small discs
// from costing a whole area of samples each.
template <class Inside> void IconPainter::Paint(const Color& color, Rect reach, Inside&& inside) {
    // Rows grow downwards while y grows upwards, so the top row comes from yMax. With an area at y
    // 10 and 20 high, a reach of y 0.25 to 0.5 gives rows 20 to 25.
    const float left = m_Area.x + reach.x * m_Area.width;
    const float right = m_Area.x + reach.xMax() * m_Area.width;
    const float top = m_Area.y + (1 - reach.yMax()) * m_Area.height;
    const float bottom = m_Area.y + (1 - reach.y) * m_Area.height;
    // The spare pixel on each side absorbs rounding, and the limits of the texture keep the pixel
    // index below in range. A reach wholly outside leaves an empty loop.
    const int x0 = std::max({0, int(std::floor(m_Area.x)), int(std::floor(left)) - 1});
    const int y0 = std::max({0, int(std::floor(m_Area.y)), int(std::floor(top)) - 1});
    const int x1 = std::min({m_Texture.width, int(std::ceil(m_Area.xMax())), int(std::ceil(right)) + 1});
    const int y1 = std::min({m_Texture.height, int(std::ceil(m_Area.yMax())), int(std::ceil(bottom)) + 1});
    for (int py = y0; py < y1; ++py)
        for (int px = x0; px < x1; ++px) {
            int covered = 0;
            for (int sy = 0; sy < c_SamplesPerAxis; ++sy)
                for (int sx = 0; sx < c_SamplesPerAxis; ++sx) {
                    // Samples sit at the centres of the sub-cells: 0.125, 0.375, 0.625 and 0.875
                    // of a pixel along each axis.
                    float x = (float(px) + (float(sx) + 0.5f) / c_SamplesPerAxis - m_Area.x) / m_Area.width;
                    float y = 1.0f - (float(py) + (float(sy) + 0.5f) / c_SamplesPerAxis - m_Area.y) / m_Area.height;
                    if (inside(Vector2(x, y))) ++covered;
                }
            if (covered == 0) continue;
            float alpha = color.a * float(covered) / float(c_SamplesPerAxis * c_SamplesPerAxis);
            std::uint8_t* pixel = &m_Texture.pixels[(size_t(py) * size_t(m_Texture.width) + size_t(px)) * 4];
            float below = pixel[3] / 255.0f;
            float out = alpha + below * (1 - alpha);
            const float source[3] = {color.r, color.g, color.b};
            for (int c = 0; c < 3; ++c) {
                // Dividing by the resulting alpha brings the weighted sum back to straight alpha.
                // Opaque white covering half of an opaque black pixel has alpha 0.5 and out 1, so
                // mixed is 0.5 and is stored as 128.
                float mixed = (source[c] * alpha + pixel[c] / 255.0f * below * (1 - alpha)) / out;
                pixel[c] = std::uint8_t(std::lround(std::clamp(mixed, 0.0f, 1.0f) * 255.0f));
            }
            pixel[3] = std::uint8_t(std::lround(std::clamp(out, 0.0f, 1.0f) * 255.0f));
        }
}

void IconPainter::Fill(const Color& color) {
    Paint(color, Rect{0, 0, 1, 1}, [](Vector2) { return true; });
}

void IconPainter::Disc(Vector2 center, float radius, const Color& color) {
    // The distance is measured in the unit square, so an area that is not square shows an ellipse.
    Paint(color, Around(center, radius), [&](Vector2 p) { return glm::length(p - center) <= radius; });
}

void IconPainter::Ring(Vector2 center, float innerRadius, float outerRadius, const Color& color) {
    Paint(color, Around(center, outerRadius), [&](Vector2 p) {
        float distance = glm::length(p - center);
        return distance >= innerRadius && distance <= outerRadius;
    });
}

void IconPainter::Stroke(Vector2 from, Vector2 to, float width, const Color& color) {
    const Vector2 low = glm::min(from, to) - width * 0.5f;
    const Vector2 high = glm::max(from, to) + width * 0.5f;
    Paint(color, Rect{low.x, low.y, high.x - low.x, high.y - low.y},
          [&](Vector2 p) { return SegmentDistance(p, from, to) <= width * 0.5f; });
}

void IconPainter::Polygon(std::span<const Vector2> corners, const Color& color) {
    Vector2 low = corners.empty() ? Vector2(0) : corners[0];
    Vector2 high = low;
    for (const Vector2& corner : corners) {
        low = glm::min(low, corner);
        high = glm::max(high, corner);
    }
    Paint(color, Rect{low.x, low.y, high.x - low.x, high.y - low.y}, [&](Vector2 p) {
        bool inside = false;
        // j trails i and starts at the last corner, which closes the outline. With no corners its
        // start value wraps round, but the loop never runs.
        for (size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
            const Vector2& a = corners[i];
            const Vector2& b = corners[j];
            // Each edge crossed to the right of the point flips the result. An edge with both ends
            // on the same side of p.y is skipped, horizontal ones included, so the division never
            // meets a zero height.
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
        }
        return inside;
    });
}
