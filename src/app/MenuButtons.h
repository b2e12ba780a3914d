#pragma once

class Button;

enum class MenuButton { Play, Shop };

/// That button of the main menu the player's cohort sees, once the menu is on show and its fade has ended
/// (it takes taps then); null before, or when the menu has no such button.
const Button* ReadyMenuButton(MenuButton which);
