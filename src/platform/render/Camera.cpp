/*
 * Registers a perspective camera as a component and turns its settings, its transform's pose and
 * the current screen size into matrices and point conversions. Enabling adds the camera to the
 * engine's RenderWorld and disabling removes it, and the lookup of the main camera searches that
 * same list. Nothing is cached: each call reads the fields, the transform and the screen afresh,
 * so a change shows in the next result.
 */
#include "platform/render/Camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/render/RenderWorld.h"

REGISTER_COMPONENT(Camera)

void Camera::Visit(Archive& archive) {
    archive.Field("m_FieldOfView", m_FieldOfView);
    archive.Field("m_NearClipPlane", m_NearClipPlane);
    archive.Field("m_FarClipPlane", m_FarClipPlane);
    archive.Field("m_Depth", m_Depth);
    archive.Field("m_ClearFlags", m_ClearFlags);
    archive.Field("m_BackgroundColor", m_BackgroundColor);
    archive.Field("m_CullingMask", m_CullingMask);
    archive.Field("m_DepthTextureMode", m_DepthTextureMode);
}

void Camera::OnEnable() { Engine::Get().System<RenderWorld>().Add(this); }
void Camera::OnDisable() { Engine::Get().System<RenderWorld>().Remove(this); }

float Camera::aspect() const { return float(Screen::width()) / float(Screen::height()); }

Matrix4x4 Camera::projectionMatrix() const {
    return glm::perspective(m_FieldOfView * Mathf::c_Deg2Rad, aspect(), m_NearClipPlane, m_FarClipPlane);
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    // The engine looks along +Z, OpenGL's eye space along −Z: mirror Z after undoing the pose.
    Matrix4x4 pose = glm::translate(Matrix4x4(1.f), transform()->position()) * glm::mat4_cast(transform()->rotation());
    return glm::scale(Matrix4x4(1.f), Vector3(1, 1, -1)) * glm::inverse(pose);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    Vector4 clip = projectionMatrix() * worldToCameraMatrix() * Vector4(world, 1.f);
    float distance = glm::dot(world - transform()->position(), transform()->forward());
    // A point in the camera's own plane has a clip w of 0 and no place on the screen, so the
    // division is skipped and the corner returned.
    if (std::abs(clip.w) < 1e-12f) return {0, 0, distance};
    Vector2 ndc = Vector2(clip) / clip.w;
    return {(ndc.x * 0.5f + 0.5f) * float(Screen::width()), (ndc.y * 0.5f + 0.5f) * float(Screen::height()), distance};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    // Half the view's height at that distance: 60 degrees at z = 10 gives tan 30° × 10 = 5.77
    // metres, which the −1…1 position then scales.
    float halfHeight = std::tan(m_FieldOfView * Mathf::c_Deg2Rad * 0.5f) * screen.z;
    Vector2 ndc(screen.x / float(Screen::width()) * 2.f - 1.f, screen.y / float(Screen::height()) * 2.f - 1.f);
    Vector3 local(ndc.x * halfHeight * aspect(), ndc.y * halfHeight, screen.z);
    return transform()->position() + transform()->rotation() * local;
}

Camera* Camera::main() {
    if (!Engine::Exists()) return nullptr;
    const auto& cameras = Engine::Get().System<RenderWorld>().cameras();
    for (Camera* camera : cameras)
        if (camera->gameObject()->tag() == "MainCamera") return camera;
    return cameras.empty() ? nullptr : cameras.front();
}
