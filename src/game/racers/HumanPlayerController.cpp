#include "game/racers/HumanPlayerController.h"

REGISTER_COMPONENT(HumanPlayerController)
