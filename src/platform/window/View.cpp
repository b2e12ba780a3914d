/*
 * Shows one prefab in a window: it is instantiated at the origin, the boxes of its renderers are
 * merged into one, and a sun and an orbiting camera are set up around that box. RunView keeps this
 * order because the camera distance depends on the merged box, then leaves the frames to
 * RunWindow.
 */
#include "platform/window/View.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/core/Engine.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quat.h"
#include "platform/render/BackgroundGradient.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Renderer.h"
#include "platform/window/OrbitCamera.h"

Bounds RendererBounds(const GameObject& root) {
    std::vector<Renderer*> renderers = root.GetComponentsInChildren<Renderer>();
    if (renderers.empty()) return {root.transform()->position(), {}};
    // Starts from a real box, since growing an empty one at the origin would pull the origin into
    // the result.
    Bounds box = renderers.front()->bounds();
    for (Renderer* renderer : renderers) box.Encapsulate(renderer->bounds());
    return box;
}

GameObject* CreateViewerStage(const Bounds& subject) {
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetRotation(Quat::Euler(50.f, -30.f, 0.f));
    sun->AddComponent<Light>()->m_Intensity = 0.8f;

    GameObject* viewer = GameObject::Create("Viewer Camera");
    viewer->SetTag("MainCamera");
    auto* camera = viewer->AddComponent<Camera>();
    viewer->AddComponent<BackgroundGradient>();
    auto* orbit = viewer->AddComponent<OrbitCamera>();
    // The floor of 0.5 keeps the distance above zero for a subject without size.
    float radius = std::max(glm::length(subject.extents), 0.5f);
    // Far enough that the bounding sphere fits the narrower of the two fields of view.
    float verticalHalf = camera->fieldOfView() * 0.5f * Mathf::c_Deg2Rad;
    float horizontalHalf = std::atan(std::tan(verticalHalf) * camera->aspect());
    // With a 60 degree view at aspect 0.5625 the half angles are 30 and about 18 degrees; radius 1
    // then gives 1 / 0.309 * 1.05, a distance of about 3.4.
    float distance = radius / std::sin(std::min(verticalHalf, horizontalHalf)) * 1.05f;
    orbit->m_Target = subject.center;
    orbit->m_Distance = distance;
    // Reaches past the far side of the sphere even when a huge subject pushes the camera beyond
    // 1000 units.
    camera->m_FarClipPlane = std::max(1000.f, distance + radius * 2.f);
    camera->m_NearClipPlane = std::clamp(distance * 0.01f, 0.01f, 0.3f);
    orbit->LateUpdate();
    return viewer;
}

int RunView(const std::string& prefabPath, const WindowOptions& options) {
    auto* prefab = Resources::Load<GameObject>(prefabPath);
    if (!prefab) {
        Debug::LogError(fmt::format("view: no prefab '{}' under {}", prefabPath, Resources::Root().string()));
        return 1;
    }
    GameObject* shown = Instantiate(prefab, Vector3(0, 0, 0), Quat::identity);
    CreateViewerStage(RendererBounds(*shown));
    return RunWindow(options);
}
