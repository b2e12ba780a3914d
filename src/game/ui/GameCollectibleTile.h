#pragma once
#include "framework/shop/CollectibleTile.h"

class GameObject;

/// A skin tile: the skin's portrait in its colour, a lock while it is not owned, and a mark while selected.
/// Only an owned skin can be pressed (and so equipped).
class GameCollectibleTile : public QuilloPackages::Meta::Shop::CollectibleTile {
public:
    Ref<GameObject> selectedFeedbackObject;
    Ref<GameObject> availabilityFeedbackObject;

    void Refresh() override;
    void UpdateSelection() override;
    void Visit(Archive& archive) override;
};
