#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Color.h"
#include "platform/math/Types.h"

struct Texture2D;

/// One corner of a user-interface triangle. Screen-space canvases give positions in window pixels
/// with the origin at the top left and y growing down; world-space canvases give canvas units that
/// `UiCanvasDrawData::canvasToWorld` places in the world.
struct UiVertex {
    Vector2 position;
    /// (0, 0) is the first pixel of Texture2D::pixels (its top left), (1, 1) the far corner of the last.
    Vector2 uv;
    Color color;
};

/// A run of indices drawn with one texture (null: plain white, so the vertex colour shows as is).
struct UiDrawCommand {
    const Texture2D* texture = nullptr;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    /// Clip rectangle in window pixels (x, y, width, height); a negative width means no clipping.
    Vector4 clip{0, 0, -1, -1};
};

/// Everything one canvas draws this frame, back to front.
struct UiCanvasDrawData {
    bool worldSpace = false;
    /// A world-space canvas drawn without the scene's depth.
    bool overScene = false;
    Matrix4x4 canvasToWorld{1.0f};
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<UiDrawCommand> commands;
};

/// The canvases of a frame in drawing order: world-space ones are drawn with the scene, screen-space
/// ones over it.
struct UiDrawData {
    std::vector<UiCanvasDrawData> canvases;
};

/// Implemented by the canvas system; the renderer asks it once per drawn frame, for the size of the
/// Screen. The result stays valid until the next call.
class UiDrawSource {
public:
    virtual ~UiDrawSource() = default;
    virtual const UiDrawData& BuildDrawData() = 0;
};
