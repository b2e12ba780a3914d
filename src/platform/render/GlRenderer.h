#pragma once
#include <cstdint>
#include <memory>

#include "platform/math/Types.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Texture2D.h"

/// The smallest render scale: under it the scene turns to blocks.
constexpr float c_MinRenderScale = 0.25f;

/// Draws the render world with OpenGL 3.3 core into the current context's default framebuffer:
/// per camera the background, opaque meshes instanced per mesh and material, transparent meshes back
/// to front, particles and trails, world-space canvases; then the screen-space canvases on top.
/// Needs a current context for its whole life.
class GlRenderer final : public RenderBackend {
public:
    GlRenderer();
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    void Draw(RenderWorld& world) override;
    /// Drawn into the corner of the back buffer, which the next frame draws over.
    Texture2D DrawPicture(RenderWorld& world, Camera& camera, int side) override;

    /// The share of the screen's pixels, along each side, that the scene is drawn at before it is stretched onto
    /// the screen; the screen-space canvases and labels over the scene are always drawn at every pixel. 0 (the
    /// default) chooses: every pixel on a graphics card, fewer on a software rasteriser as the screen grows.
    void SetRenderScale(float scale);
    float RenderScaleFor(Vector2Int screen) const;
    /// Mesa's software rasterisers, where every pixel costs CPU time.
    bool softwareRasteriser() const;

    /// Draw calls of the last frame, for the benchmark and the batching test.
    int drawCalls() const;
    /// Triangles submitted in the last frame (each instance's counted).
    std::int64_t triangles() const;
    /// Waits until everything issued so far is drawn, so timings include the drawing itself.
    void Finish() const;
    /// The picture now in the back buffer, rows from the top.
    Texture2D ReadPixels() const;

private:
    struct State;
    std::unique_ptr<State> m_State;
};
