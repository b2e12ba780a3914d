#pragma once
#include "game/ui/EndView.h"

/// The end screen after a lost race (simple race and solo run).
class FailureView : public EndView<FailureView> {};
