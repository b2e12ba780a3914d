#pragma once
#include "platform/core/Component.h"

class Camera;

namespace QuilloPackages::Tech {

/// Base of the pointer readers: knows its own transform and the main camera.
class InputController : public Component {
public:
    /// Distance from the camera to this object along the camera's forward direction.
    float GetDepth() const;

    void Awake() override;

protected:
    Transform* m_Transform = nullptr;
    Ref<Camera> m_Camera;
    Ref<Transform> m_CameraTr;
};

}  // namespace QuilloPackages::Tech
