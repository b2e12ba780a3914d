/*
 * Keeps the lists of cameras, lights and renderers and moves the world on once per frame. After
 * LateUpdate it steps particles and trails first and works out visibility second, so visibility is
 * judged after they have moved. Each renderer stores its last result, and only a change is told to
 * the components on its object. Drawing is left to the backend and does nothing without one.
 */
#include "platform/render/RenderWorld.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/TrailRenderer.h"

namespace {
// Keeps the order of arrival and ignores a repeated add, so no particle system or trail is stepped
// twice in a frame.
template <class T> void AddOnce(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
}  // namespace

void RenderWorld::Add(Camera* camera) { AddOnce(m_Cameras, camera); }
void RenderWorld::Remove(Camera* camera) { std::erase(m_Cameras, camera); }
void RenderWorld::Add(Light* light) { AddOnce(m_Lights, light); }
void RenderWorld::Remove(Light* light) { std::erase(m_Lights, light); }
void RenderWorld::Add(Renderer* renderer) {
    AddOnce(m_Renderers, renderer);
    m_ListenedStale = true;
    // The cast is unchecked: a renderer reporting this kind must really be a ParticleSystem, and
    // likewise for trails.
    if (renderer->kind() == RendererKind::Particles) AddOnce(m_ParticleSystems, static_cast<ParticleSystem*>(renderer));
    if (renderer->kind() == RendererKind::Trail) AddOnce(m_Trails, static_cast<TrailRenderer*>(renderer));
}

void RenderWorld::Remove(Renderer* renderer) {
    std::erase(m_Renderers, renderer);
    // m_Listened may still hold this pointer; the mark forces a rebuild before that list is next
    // used.
    m_ListenedStale = true;
    if (renderer->kind() == RendererKind::Particles)
        std::erase(m_ParticleSystems, static_cast<ParticleSystem*>(renderer));
    if (renderer->kind() == RendererKind::Trail) std::erase(m_Trails, static_cast<TrailRenderer*>(renderer));
    if (renderer->m_Visible) {
        // Cleared before the callbacks run, so a callback that removes the renderer again does not
        // raise the event twice.
        renderer->m_Visible = false;
        Notify(*renderer, false);
    }
}

std::vector<Camera*> RenderWorld::camerasInDrawOrder() const {
    std::vector<Camera*> ordered = m_Cameras;
    std::stable_sort(ordered.begin(), ordered.end(), [](Camera* a, Camera* b) { return a->m_Depth < b->m_Depth; });
    return ordered;
}

void RenderWorld::AfterLateUpdate() {
    for (ParticleSystem* system : m_ParticleSystems) system->Simulate(Time::deltaTime());
    for (TrailRenderer* trail : m_Trails) trail->Simulate();
    UpdateVisibility();
}

void RenderWorld::Render() {
    if (m_Backend) m_Backend->Draw(*this);
}

Texture2D RenderWorld::DrawPicture(Camera& camera, int side) {
    return m_Backend ? m_Backend->DrawPicture(*this, camera, side) : Texture2D{};
}

void RenderWorld::UpdateVisibility() {
    struct View {
        Frustum frustum;
        int mask;
    };
    std::vector<View> views;
    views.reserve(m_Cameras.size());
    for (Camera* camera : m_Cameras) views.push_back({camera->frustum(), camera->m_CullingMask});

    // Decide first, tell afterwards: a callback may enable, disable or destroy renderers.
    std::vector<Ref<Renderer>> changed;
    for (Renderer* renderer : VisibilityCandidates()) {
        bool visible = false;
        // Without cameras every candidate counts as invisible, and its bounds are not even asked
        // for.
        if (!views.empty()) {
            Bounds box = renderer->bounds();
            // Layer 3 gives the bit 8, and a camera sees the renderer only if its mask contains
            // that bit.
            int bit = 1 << renderer->gameObject()->layer();
            for (const View& view : views)
                if ((view.mask & bit) && view.frustum.Intersects(box)) {
                    visible = true;
                    break;
                }
        }
        if (visible != renderer->m_Visible) {
            renderer->m_Visible = visible;
            changed.emplace_back(renderer);
        }
    }
    for (const Ref<Renderer>& renderer : changed)
        if (renderer) Notify(*renderer, renderer->m_Visible);
}

const std::vector<Renderer*>& RenderWorld::VisibilityCandidates() {
    if (watched()) return m_Renderers;
    const std::uint32_t listeners = Engine::Get().visibilityListenersVersion();
    // Both marks are reset only by a rebuild, so changes made while the world was watched are
    // still picked up by the first unwatched pass.
    if (m_ListenedStale || listeners != m_ListenersVersion) {
        m_Listened.clear();
        for (Renderer* renderer : m_Renderers)
            if (renderer->gameObject()->listensForVisibility()) m_Listened.push_back(renderer);
        m_ListenedStale = false;
        m_ListenersVersion = listeners;
    }
    return m_Listened;
}

void RenderWorld::Notify(Renderer& renderer, bool visible) {
    // Copies the component list first, because a callback may add or destroy components while the
    // loop runs; those destroyed meanwhile are skipped.
    std::vector<Ref<Component>> receivers;
    for (const auto& component : renderer.gameObject()->components()) receivers.emplace_back(component.get());
    for (const Ref<Component>& receiver : receivers) {
        if (!receiver) continue;
        if (visible)
            receiver->OnBecameVisible();
        else
            receiver->OnBecameInvisible();
    }
}
