#pragma once
#include "framework/structure/Service.h"

namespace QuilloPackages::Tool::Collectible {
class CollectibleViewModel;
}

namespace QuilloPackages::Meta::Shop {

class Shop;

/// Hands the shop its categories once the collectibles exist.
class ShopService : public Tech::Structure::Service<Tool::Collectible::CollectibleViewModel> {
public:
    Shop* shop() const { return m_Shop; }

protected:
    void OnInitialize(Tech::Structure::FabricRetailer& retailer) override;
    /// Every category with members goes to the shop.
    void OnInitializationComplete() override;

private:
    Shop* m_Shop = nullptr;
};

}  // namespace QuilloPackages::Meta::Shop
