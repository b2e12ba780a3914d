#pragma once

class GameObject;
namespace QuilloPackages::Meta::Shop {
class ShopView;
}

/// What the main menus' buttons open: the shop and a copy of the settings pop-up's template.
struct MenuLinks {
    QuilloPackages::Meta::Shop::ShopView* shop = nullptr;
    GameObject* settingsTemplate = nullptr;
};

/// Builds both main menus (the classic one and the upgrade cohort's, with its upgrade panel) with their
/// theme-unlock bar, the pinball start's gauge screen and the race's progress bar on the screens' canvas,
/// for the 1080×1920 reference canvas.
void BuildMenus(GameObject& canvas, const MenuLinks& links);
