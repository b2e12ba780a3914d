#pragma once
#include <span>

#include "platform/core/Color.h"
#include "platform/math/Types.h"
#include "platform/ui/UiDrawData.h"

/// Takes one graphic's triangles in its own rectangle's space and appends them to its canvas's draw data,
/// placed (window pixels or canvas units) and faded by the canvas groups. Borrows the draw data for its
/// lifetime. Texture coordinates: u0, v0 is the top left of the region, as in Texture2D.
class UiMeshBuilder {
public:
    UiMeshBuilder(UiCanvasDrawData& output, const Matrix4x4& localToOutput, float alpha, float pixelsPerUnit,
                  int minimumTextPixels)
        : m_Output(output),
          m_LocalToOutput(localToOutput),
          m_Alpha(alpha),
          m_PixelsPerUnit(pixelsPerUnit),
          m_MinimumTextPixels(minimumTextPixels) {}

    /// Window pixels per local unit before the objects' own scales: the size text is rasterised at.
    float pixelsPerUnit() const { return m_PixelsPerUnit; }
    /// The smallest pixel size text is rasterised at (world-space text has no fixed pixel size).
    int minimumTextPixels() const { return m_MinimumTextPixels; }

    /// An axis-aligned rectangle; `uv` gives u0, v0 at its top left and u1, v1 at its bottom right.
    void AddQuad(const Texture2D* texture, Vector2 min, Vector2 max, Vector4 uv, const Color& color);
    /// A fan around the first corner (a convex polygon, or any whose corners the first one sees in order),
    /// with one texture coordinate per corner.
    void AddPolygon(const Texture2D* texture, std::span<const Vector2> corners, std::span<const Vector2> uvs,
                    const Color& color);

private:
    std::uint32_t AddVertex(Vector2 position, Vector2 uv, const Color& color);
    void Extend(const Texture2D* texture, std::uint32_t indexCount);

    UiCanvasDrawData& m_Output;
    Matrix4x4 m_LocalToOutput;
    float m_Alpha;
    float m_PixelsPerUnit;
    int m_MinimumTextPixels;
};
