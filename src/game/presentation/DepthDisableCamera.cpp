/*
 * Each signal changes the count, then sets or clears the depth bit of the camera's texture mode.
 * Awake applies the count as well, so the bit is already cleared when nothing has signalled.
 */
#include "game/presentation/DepthDisableCamera.h"

#include <algorithm>

#include "platform/core/Archive.h"
#include "platform/render/Camera.h"

void DepthDisableCamera::Visit(Archive& archive) { archive.Field("m_CameraDepth", m_CameraDepth); }

void DepthDisableCamera::Awake() {
    if (!m_CameraDepth) m_CameraDepth = GetComponent<Camera>();
    UpdateCameraDepth();
}

void DepthDisableCamera::SignalDepthNeed() {
    ++m_Count;
    UpdateCameraDepth();
}

void DepthDisableCamera::SignalDepthNoNeed() {
    m_Count = std::max(0, m_Count - 1);
    UpdateCameraDepth();
}

void DepthDisableCamera::UpdateCameraDepth() {
    Camera* camera = m_CameraDepth;
    if (!camera) return;
    const int mode = camera->depthTextureMode();
    // The mode's other bits keep their value.
    camera->SetDepthTextureMode(m_Count > 0 ? mode | c_DepthTextureDepth : mode & ~c_DepthTextureDepth);
}

REGISTER_COMPONENT(DepthDisableCamera)
