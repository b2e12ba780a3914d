#pragma once
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Event.h"

class GameObject;

namespace QuilloPackages::Tool::Collectible {

/// What a tile or a reward line shows for a collectible.
struct DisplayInformation {
    std::string icon;
    Color color;
    double amount = 1;
};

/// Something the player owns an amount of. Amounts change only through CollectDelta (or ForceSet), which keeps
/// them in [0, maximum] and raises amountChanged(collectible, delta).
class ICollectible {
public:
    virtual ~ICollectible() = default;

    Event<ICollectible*, double> amountChanged;

    virtual int Id() const = 0;
    virtual const std::string& Name() const = 0;
    virtual double Amount() const = 0;
    /// Name of its sprite.
    virtual const std::string& Icon() const = 0;
    virtual Color GetColor() const = 0;
    /// Its object template, or null.
    virtual GameObject* Prefab() const = 0;
    /// Ids of its label configs.
    virtual const std::vector<int>& Tags() const = 0;
    virtual bool IsMaxedOut() const = 0;
    /// Whether amount + delta stays within [0, maximum].
    virtual bool CanCollect(double delta) const = 0;
    /// Adds delta; a soft collect skips the CanCollect test and clamps instead.
    virtual void CollectDelta(double delta, bool isSoftCollect) = 0;
    virtual DisplayInformation GetDisplayInformation() const = 0;
    /// Back to the state of a new player.
    virtual void Reset() = 0;
};

/// A collectible made of others, which it finds among all collectibles once they all exist.
class ICompositeCollectible {
public:
    virtual ~ICompositeCollectible() = default;
    virtual const std::vector<ICollectible*>& Collectibles() const = 0;
    virtual void FillComposites(const std::vector<ICollectible*>& collectibles) = 0;
};

/// A composite that grants one member at a time.
class IRandomCollectible {
public:
    virtual ~IRandomCollectible() = default;
    /// The member the next grant gives (picked now when none is picked yet), or null.
    virtual ICollectible* Next() = 0;
    virtual ICollectible* Last() const = 0;
    virtual ICollectible* Fallback() const = 0;
};

}  // namespace QuilloPackages::Tool::Collectible
