#pragma once
#include <span>

#include "platform/core/Color.h"
#include "platform/math/Types.h"
#include "platform/ui/Rect.h"

struct Texture2D;

/// Paints anti-aliased shapes into one area of a picture, for icons that no file provides. Shapes are given
/// in the area's unit square with y up (0, 0 bottom left, 1, 1 top right); each pixel takes 4×4 samples and
/// is blended over what is already there (straight alpha). The caller bumps the texture's version when done.
class IconPainter {
public:
    /// Borrows the texture for the painter's lifetime; `area` is in pixels from the texture's top left.
    IconPainter(Texture2D& texture, Rect area) : m_Texture(texture), m_Area(area) {}

    /// The whole area.
    void Fill(const Color& color);
    void Disc(Vector2 center, float radius, const Color& color);
    /// The band between two radii.
    void Ring(Vector2 center, float innerRadius, float outerRadius, const Color& color);
    /// A line with round ends.
    void Stroke(Vector2 from, Vector2 to, float width, const Color& color);
    /// A closed polygon (even-odd rule), corners in order.
    void Polygon(std::span<const Vector2> corners, const Color& color);

private:
    /// `inside` is asked only within `reach` (unit square, y up), which must hold the whole shape.
    template <class Inside> void Paint(const Color& color, Rect reach, Inside&& inside);
    Texture2D& m_Texture;
    Rect m_Area;
};
