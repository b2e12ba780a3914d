#pragma once

class GameObject;

/// Builds the main menu with its theme-unlock bar, the pinball start's gauge screen and the race's
/// progress bar on the screens' canvas, for the 1080×1920 reference canvas.
void BuildMenus(GameObject& canvas);
