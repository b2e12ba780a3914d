#pragma once

/// Builds what a desktop player has beside the screens of the race cycle, on a canvas over them and under the
/// shop and the settings pop-up: the pause menu, the question before quitting and the first-run hint.
void BuildDesktopScreens();
