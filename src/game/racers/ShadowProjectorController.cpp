/*
 * Switches its own object active in Start and does nothing else.
 */
#include "game/racers/ShadowProjectorController.h"

#include "platform/core/GameObject.h"

REGISTER_COMPONENT(ShadowProjectorController)

void ShadowProjectorController::Start() { gameObject()->SetActive(true); }
