#include "game/world/FinishZonePlacer.h"

REGISTER_COMPONENT(FinishZonePlacer)
