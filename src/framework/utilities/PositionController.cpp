/*
 * Turns the pointer into start, move and end calls on the IPositionController of the same object.
 * Update runs the drag around m_IsMoving, and GetPos converts the pointer into the units that
 * m_PositionType selects. m_LastPos keeps the previous position, so OnMove receives a difference
 * while the other two calls receive a position.
 */
#include "framework/utilities/PositionController.h"

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"

namespace QuilloPackages::Tech {

void PositionController::Awake() {
    InputController::Awake();
    m_PositionController = GetComponent<IPositionController>();
    m_IsMoving = false;
    m_LastPos = Vector3(0, 0, 0);
    m_PosBuffer = Vector3(0, 0, 0);
}

// Leaves posBuffer as it was for an unknown type or without a camera; EndMove therefore passes in
// the last position as a fallback.
void PositionController::GetPos(Vector3& posBuffer) const {
    const Vector2 pointer = Engine::Get().System<Input>().pointerPosition();
    switch (m_PositionType) {
        case c_ScreenPixels:
            posBuffer = Vector3(pointer.x, pointer.y, 0);
            break;
        case c_ScreenFraction:
            posBuffer = Vector3(pointer.x / float(Screen::width()), pointer.y / float(Screen::height()), 0);
            break;
        case c_WorldPoint:
            if (const Camera* camera = m_Camera)
                posBuffer = camera->ScreenToWorldPoint({pointer.x, pointer.y, GetDepth()});
            break;
        default:
            break;
    }
}

void PositionController::EndMove() {
    m_IsMoving = false;
    Vector3 position = m_PosBuffer;
    GetPos(position);
    if (m_PositionController) m_PositionController->OnEndMove(position);
}

void PositionController::Update() {
    const Input& input = Engine::Get().System<Input>();
    // Returning here also ignores a press, so a drag cut short resumes only with a new press.
    if (input.IsPointerOverUi() || Time::timeScale() == 0) {
        if (m_IsMoving) EndMove();
        return;
    }
    if (input.pointerDown()) {
        m_IsMoving = true;
        GetPos(m_LastPos);
        if (m_PositionController) m_PositionController->OnStartMove(m_LastPos);
    }
    if (m_IsMoving) {
        GetPos(m_PosBuffer);
        // With sensitivity 2, going from 0.25 to 0.5 of the width reports 0.5.
        if (m_PositionController) m_PositionController->OnMove((m_PosBuffer - m_LastPos) * m_Sensitivity);
        m_LastPos = m_PosBuffer;
    }
    if (input.pointerUp()) EndMove();
}

void PositionController::Visit(Archive& archive) {
    archive.Field("m_PositionType", m_PositionType);
    archive.Field("m_Sensitivity", m_Sensitivity);
}

}  // namespace QuilloPackages::Tech

using QuilloPackages::Tech::PositionController;
REGISTER_COMPONENT(PositionController)
