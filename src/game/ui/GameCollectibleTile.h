#pragma once
#include <string>

#include "framework/shop/CollectibleTile.h"

class GameObject;

/// A skin tile: the picture of the skin's racer (its drawn icon in its colour until the picture is made), a lock
/// while it is not owned, and a mark while selected. Only an owned skin can be pressed (and so equipped).
class GameCollectibleTile : public QuilloPackages::Meta::Shop::CollectibleTile {
public:
    /// The name of the sprite that holds the picture of the skin of that collectible name.
    static std::string PortraitSprite(const std::string& skinName) { return "Portrait/" + skinName; }

    Ref<GameObject> selectedFeedbackObject;
    Ref<GameObject> availabilityFeedbackObject;

    void Refresh() override;
    void UpdateSelection() override;
    void Visit(Archive& archive) override;
};
