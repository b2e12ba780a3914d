#include "game/meta/SkinManager.h"

REGISTER_COMPONENT(SkinManager)
