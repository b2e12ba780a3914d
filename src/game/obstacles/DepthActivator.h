#pragma once
#include "platform/core/Component.h"

/// Put on an obstacle whose look needs the camera's depth texture: while its renderer is seen, the camera's
/// depth switch keeps the texture on.
class DepthActivator : public Component {
public:
    void OnBecameVisible() override;
    void OnBecameInvisible() override;
};
