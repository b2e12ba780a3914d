#pragma once
#include "framework/utilities/IPositionController.h"
#include "framework/utilities/InputController.h"
#include "platform/core/Archive.h"

namespace QuilloPackages::Tech {

/// Turns a press, drag and release of the pointer into start, move and end calls on the IPositionController
/// of its object. A pointer over the interface or a paused game ends a drag.
class PositionController : public InputController {
public:
    /// Screen pixels: (x, y, 0) from the bottom left.
    static constexpr int c_ScreenPixels = 0;
    /// Fractions of the screen: (x / width, y / height, 0).
    static constexpr int c_ScreenFraction = 1;
    /// The world point under the pointer at this object's depth from the camera.
    static constexpr int c_WorldPoint = 2;

    int m_PositionType = c_ScreenPixels;
    /// Factor on every move offset.
    float m_Sensitivity = 1;

    /// The pointer position in this controller's units; any other position type leaves `posBuffer` as it is.
    void GetPos(Vector3& posBuffer) const;
    /// Between a press and its end.
    bool IsMoving() const { return m_IsMoving; }

    void Awake() override;
    void Update() override;
    void Visit(Archive& archive) override;

private:
    void EndMove();

    IPositionController* m_PositionController = nullptr;
    bool m_IsMoving = false;
    Vector3 m_LastPos{0, 0, 0};
    Vector3 m_PosBuffer{0, 0, 0};
};

}  // namespace QuilloPackages::Tech
