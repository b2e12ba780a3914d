#pragma once
#include "game/ui/MainMenuView.h"

/// The main menu of the upgrade cohort: the classic menu, with the upgrade panel built into it.
class IncrementalMainMenuView : public MainMenuScreen<IncrementalMainMenuView> {};
