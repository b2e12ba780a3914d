#pragma once
#include "platform/core/Component.h"

/// The racer's blob shadow, switched on when the racer starts.
class ShadowProjectorController : public Component {
public:
    void Start() override;
};
