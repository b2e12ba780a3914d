/*
 * Registers the success screen as a component; its behaviour comes from EndView.
 */
#include "game/ui/SuccessView.h"

REGISTER_COMPONENT(SuccessView)
