/*
 * Describes a rectangle by its minimum corner and size, computing the far edges and centre on
 * request, so changing x or y moves it whole.
 */
#pragma once
#include "platform/math/Types.h"

/// An axis-aligned rectangle: x, y is the minimum corner (bottom left in y-up spaces).
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    /// Edges included.
    bool Contains(Vector2 point) const {
        return point.x >= x && point.y >= y && point.x <= xMax() && point.y <= yMax();
    }

    // The corners are not sorted: (2, 3) and (10, 5) give a size of 8 by 2, while swapping them
    // gives a negative size.
    static Rect MinMax(Vector2 min, Vector2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }
    bool operator==(const Rect&) const = default;
};
