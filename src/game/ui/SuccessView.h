#pragma once
#include "game/ui/EndView.h"

/// The end screen after a won race (simple race and solo run).
class SuccessView : public EndView<SuccessView> {};
