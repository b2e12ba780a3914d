#pragma once

/// Builds the game's screen-space panels in the active scene, laid out for the 1080×1920 reference canvas
/// (they scale with the window): the end-of-race screens, the rewarded-video offer and the binding that
/// shows and hides panels by phase. Every text over the race has an outline or sits on a backdrop.
void BuildScreens();
