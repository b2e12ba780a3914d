#pragma once
#include <cstdint>
#include <memory>

#include "platform/math/Types.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Texture2D.h"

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
