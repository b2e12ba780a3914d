/*
 * Looks up the object's transform and the main camera in Awake, then projects the offset between
 * them onto the camera's forward axis; without a camera the depth is 0.
 */
#include "framework/utilities/InputController.h"

#include <glm/geometric.hpp>

#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace QuilloPackages::Tech {

void InputController::Awake() {
    m_Transform = transform();
    m_Camera = Camera::main();
    m_CameraTr = m_Camera ? m_Camera->transform() : nullptr;
}

float InputController::GetDepth() const {
    const Transform* camera = m_CameraTr;
    if (!camera) return 0;
    return glm::dot(m_Transform->position() - camera->position(), camera->forward());
}

}  // namespace QuilloPackages::Tech
