#pragma once

#include "app/Menus.h"

/// Builds the game's screen-space panels in the active scene, laid out for the 1080×1920 reference canvas
/// (they scale with the window): the end-of-race screens, the rewarded-video offer and the binding that
/// shows and hides panels by phase (the main menu gives way to the shop while it is open). Every text over
/// the race has an outline or sits on a backdrop.
void BuildScreens(const MenuLinks& links);
