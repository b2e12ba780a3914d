#pragma once

class GameObject;
namespace QuilloPackages::Meta::Shop {
class ShopView;
}

/// Builds the main menu with its theme-unlock bar, the pinball start's gauge screen and the race's
/// progress bar on the screens' canvas, for the 1080×1920 reference canvas. The main menu's shop button
/// opens the shop.
void BuildMenus(GameObject& canvas, QuilloPackages::Meta::Shop::ShopView* shop);
