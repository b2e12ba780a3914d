/*
 * Registers the lost-race screen as a component; its behaviour is EndView's.
 */
#include "game/ui/FailureView.h"

REGISTER_COMPONENT(FailureView)
