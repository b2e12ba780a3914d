/*
 * Holds only component registrations, with no racer behaviour of its own.
 */
#include "game/racers/HumanPlayerController.h"
#include "game/racers/PlayerController.h"
#include "game/racers/SkinInfo.h"

REGISTER_COMPONENT(PlayerController)
REGISTER_COMPONENT(HumanPlayerController)
REGISTER_COMPONENT(SkinInfo)
