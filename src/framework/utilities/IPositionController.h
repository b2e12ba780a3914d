#pragma once
#include "platform/math/Types.h"

namespace QuilloPackages::Tech {

/// Receives a pointer drag from the PositionController on the same object, in the controller's position units.
class IPositionController {
public:
    virtual ~IPositionController() = default;
    /// The pointer went down here.
    virtual void OnStartMove(const Vector3& position) = 0;
    /// The pointer moved this much since the last call, times the sensitivity.
    virtual void OnMove(const Vector3& offset) = 0;
    /// The drag ended here: release, a pointer over the interface, or a paused game.
    virtual void OnEndMove(const Vector3& position) = 0;
};

}  // namespace QuilloPackages::Tech
