/*
 * Connects the collectibles to the shop: the service collects the categories and passes them to
 * Shop::FillTags, and the patch registers both the shop and the service.
 */
#include "framework/shop/ShopService.h"

#include "framework/collectible/Category.h"
#include "framework/collectible/CollectibleViewModel.h"
#include "framework/shop/Shop.h"
#include "framework/structure/FabricPatch.h"

namespace QuilloPackages::Meta::Shop {

void ShopService::OnInitialize(Tech::Structure::FabricRetailer& retailer) {
    // Fetched before the base class runs, so that m_Shop is set by the time
    // OnInitializationComplete needs it.
    m_Shop = retailer.GetViewModel<Shop>();
    Service::OnInitialize(retailer);
}

void ShopService::OnInitializationComplete() {
    if (!m_Shop) return;
    std::vector<Tool::Collectible::Category*> categories;
    // Empty categories are held back, so a config id that names one is reported by FillTags as
    // having no category with members.
    for (auto* category : Model<Tool::Collectible::CollectibleViewModel>()->FindAll<Tool::Collectible::Category>())
        if (!category->Collectibles().empty()) categories.push_back(category);
    m_Shop->FillTags(categories);
}

/// Brings the shop and its service to the fabric.
class ShopPatch : public Tech::Structure::FabricPatch {
protected:
    void FillCollections() override {
        viewModels.push_back(std::make_unique<Shop>());
        services.push_back(std::make_unique<ShopService>());
    }
};

}  // namespace QuilloPackages::Meta::Shop

using QuilloPackages::Meta::Shop::ShopPatch;
REGISTER_FABRIC_PATCH(ShopPatch)
