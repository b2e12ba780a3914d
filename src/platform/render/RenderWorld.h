#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/render/Texture2D.h"

class Camera;
class Light;
class ParticleSystem;
class Renderer;
class RenderWorld;
class TrailRenderer;
class UiDrawSource;

/// Draws a render world; only a window has one.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void Draw(RenderWorld& world) = 0;
    /// What the camera alone sees, a square of side pixels at most (no canvases over it); the frame drawn next
    /// is unharmed. Empty where the backend cannot draw pictures.
    virtual Texture2D DrawPicture(RenderWorld&, Camera&, int) { return {}; }
};

/// The engine's render world (`Engine::Get().System<RenderWorld>()`): the enabled cameras, lights
/// and renderers in the order they were enabled. After LateUpdate it advances particles and trails
/// and works out visibility, with or without a window (without one, only for renderers whose callbacks someone
/// receives); it draws only when a backend is attached.
class RenderWorld final : public EngineSystem {
public:
    SystemPhase phase() const override { return SystemPhase::Render; }
    void AfterLateUpdate() override;
    void Render() override;

    /// Borrowed until detached (null); the window attaches its renderer while it is open.
    void SetBackend(RenderBackend* backend) { m_Backend = backend; }
    RenderBackend* backend() const { return m_Backend; }
    /// Whether pictures are drawn from this world. When not, work that only a picture shows (bone poses,
    /// the visibility of renderers no component listens to) is skipped; nothing the game reads changes.
    bool watched() const { return m_Backend != nullptr; }
    /// The canvases drawn with the scene (world space) and over it (screen space); borrowed until
    /// replaced or cleared with null.
    void SetUiDrawSource(UiDrawSource* source) { m_UiSource = source; }
    UiDrawSource* uiDrawSource() const { return m_UiSource; }

    const std::vector<Camera*>& cameras() const { return m_Cameras; }
    /// Cameras by ascending depth, then by enabling order.
    std::vector<Camera*> camerasInDrawOrder() const;
    const std::vector<Renderer*>& renderers() const { return m_Renderers; }
    /// The first enabled light, or null.
    Light* sun() const { return m_Lights.empty() ? nullptr : m_Lights.front(); }

    void Add(Camera* camera);
    void Remove(Camera* camera);
    void Add(Light* light);
    void Remove(Light* light);
    /// A renderer that leaves while visible raises OnBecameInvisible on its object at once.
    void Add(Renderer* renderer);
    void Remove(Renderer* renderer);

    /// The camera's picture, a square of side pixels at most, drawn now; empty without a backend.
    Texture2D DrawPicture(Camera& camera, int side);

    /// Runs the visibility pass now (also part of every frame).
    void UpdateVisibility();

private:
    static void Notify(Renderer& renderer, bool visible);
    /// The renderers whose visibility is worked out this frame: all of them when watched, else those listened to.
    const std::vector<Renderer*>& VisibilityCandidates();

    std::vector<Camera*> m_Cameras;
    std::vector<Light*> m_Lights;
    std::vector<Renderer*> m_Renderers;
    // The renderers that move on by themselves every frame, also in m_Renderers.
    std::vector<ParticleSystem*> m_ParticleSystems;
    std::vector<TrailRenderer*> m_Trails;
    // The renderers on objects that listen for visibility, in m_Renderers' order; rebuilt only when a renderer or
    // a listener came or went, since an unwatched world looks at these alone every frame.
    std::vector<Renderer*> m_Listened;
    bool m_ListenedStale = true;
    std::uint32_t m_ListenersVersion = 0;
    RenderBackend* m_Backend = nullptr;
    UiDrawSource* m_UiSource = nullptr;
};
