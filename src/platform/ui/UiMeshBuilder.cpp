/*
 * Appends a graphic's vertices and indices to the canvas's draw data, then lets Extend assign
 * those indices to a draw command. Vertices are transformed and faded as they are added.
 */
#include "platform/ui/UiMeshBuilder.h"

std::uint32_t UiMeshBuilder::AddVertex(Vector2 position, Vector2 uv, const Color& color) {
    Vector4 placed = m_LocalToOutput * Vector4(position, 0, 1);
    Color faded = color;
    faded.a *= m_Alpha;
    m_Output.vertices.push_back({Vector2(placed), uv, faded});
    return std::uint32_t(m_Output.vertices.size() - 1);
}

// Call it after the indices are appended, as it counts back from their end. A second quad of the
// same texture finds 0 + 6 + 6 == 12 and joins the first command; another texture starts a new one
// at index 6.
void UiMeshBuilder::Extend(const Texture2D* texture, std::uint32_t indexCount) {
    auto& commands = m_Output.commands;
    if (!commands.empty() && commands.back().texture == texture &&
        commands.back().firstIndex + commands.back().indexCount + indexCount == m_Output.indices.size()) {
        commands.back().indexCount += indexCount;
        return;
    }
    commands.push_back({texture, std::uint32_t(m_Output.indices.size() - indexCount), indexCount});
}

void UiMeshBuilder::AddQuad(const Texture2D* texture, Vector2 min, Vector2 max, Vector4 uv, const Color& color) {
    // Local y points up while v points down, so the lower corners take uv.w.
    std::uint32_t bottomLeft = AddVertex(min, {uv.x, uv.w}, color);
    std::uint32_t topLeft = AddVertex({min.x, max.y}, {uv.x, uv.y}, color);
    std::uint32_t topRight = AddVertex(max, {uv.z, uv.y}, color);
    std::uint32_t bottomRight = AddVertex({max.x, min.y}, {uv.z, uv.w}, color);
    m_Output.indices.insert(m_Output.indices.end(), {bottomLeft, topLeft, topRight, bottomLeft, topRight, bottomRight});
    Extend(texture, 6);
}

void UiMeshBuilder::AddPolygon(const Texture2D* texture, std::span<const Vector2> corners, std::span<const Vector2> uvs,
                               const Color& color) {
    if (corners.size() < 3 || uvs.size() != corners.size()) return;
    std::uint32_t first = AddVertex(corners[0], uvs[0], color);
    for (size_t i = 1; i < corners.size(); ++i) AddVertex(corners[i], uvs[i], color);
    std::uint32_t count = 0;
    // Corners n give n - 2 triangles: five corners add 9 indices.
    for (std::uint32_t i = 1; i + 1 < corners.size(); ++i, count += 3)
        m_Output.indices.insert(m_Output.indices.end(), {first, first + i, first + i + 1});
    Extend(texture, count);
}
