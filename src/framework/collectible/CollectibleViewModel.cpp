/*
 * Turns progress records into live collectibles and gives the rest of the program one place to
 * find them, change their amounts and hear of changes. Initialisation runs in stages: build each
 * kind, let the composites find their members, then forward the amount events. m_Owned holds the
 * objects, and the other lists point into it. The patch at the end hands the view model and the
 * effect service to the fabric.
 */
#include "framework/collectible/CollectibleViewModel.h"

#include <algorithm>

#include <fmt/format.h>

#include "framework/collectible/Category.h"
#include "framework/collectible/CollectibleFxService.h"
#include "framework/collectible/Pack.h"
#include "framework/collectible/WeightedRandomCollectible.h"
#include "framework/data/Database.h"
#include "framework/structure/FabricPatch.h"
#include "platform/core/Log.h"

namespace QuilloPackages::Tool::Collectible {

template <class Progress, class Kind> void CollectibleViewModel::Build() {
    const auto records = Data::Database::FillProgressData<Progress>();
    if (!records) return;
    for (const std::shared_ptr<Progress>& record : *records) {
        const auto& config = *record->GetConfig();
        // A disabled config is skipped before its collectible is made, so its prefab is not loaded
        // either.
        if (!config.enable) continue;
        auto collectible = std::make_unique<Kind>(record);
        // A skin whose racer does not load would be sold without a racer to wear: it stays out of the shop.
        if (!config.prefab.empty() && !collectible->Prefab()) {
            Debug::LogError(fmt::format("Database/Config/{}.json: {} id {}: its prefab '{}' does not load; left out",
                                        std::decay_t<decltype(config)>::FullName(),
                                        std::decay_t<decltype(config)>::FullName(), config.id, config.prefab));
            continue;
        }
        // The plain pointers are taken before the move, which leaves the local pointer null; they
        // stay valid because moving a unique_ptr does not move the object. The constexpr test is
        // needed since a Kind that is no composite would not convert to the element type of
        // m_Composites.
        m_Collectibles.push_back(collectible.get());
        if constexpr (std::is_base_of_v<ICompositeCollectible, Kind>) m_Composites.push_back(collectible.get());
        m_Owned.push_back(std::move(collectible));
    }
}

// The order of the builds is the order of m_Collectibles, and lookups return the first match: if a
// plain collectible and a pack shared an id, the plain one would be found.
void CollectibleViewModel::InitializeViewModel() {
    Build<PlainProgress, Collectible>();
    Build<PackProgress, Pack>();
    Build<CategoryProgress, Category>();
    Build<WeightedRandomProgress, WeightedRandomCollectible>();
    // Runs only after all the builds, as members may be of a kind built later than the composite
    // itself: a pack is built before the categories.
    for (ICompositeCollectible* composite : m_Composites) composite->FillComposites(m_Collectibles);
    for (ICollectible* collectible : m_Collectibles)
        m_AmountChanges.push_back(collectible->amountChanged.Subscribe(
            [this](ICollectible* changed, double delta) { collectibleAmountChanged.Invoke(changed, delta); }));
    // Comes last, when the members are filled and amount changes are already being forwarded.
    OnInitializationComplete();
}

// Subscriptions go first, while the collectibles whose events they belong to still exist. m_Owned
// goes last, since clearing it destroys the objects the other lists point to.
void CollectibleViewModel::DisposeManaged() {
    m_AmountChanges.clear();
    m_Composites.clear();
    m_Collectibles.clear();
    m_Owned.clear();
}

ICollectible* CollectibleViewModel::FindWithConfigId(int id) const { return FindById(m_Collectibles, id); }

ICollectible* CollectibleViewModel::Find(const std::function<bool(const ICollectible&)>& condition) const {
    const auto found = std::find_if(m_Collectibles.begin(), m_Collectibles.end(),
                                    [&](const ICollectible* collectible) { return condition(*collectible); });
    return found == m_Collectibles.end() ? nullptr : *found;
}

// The result keeps the build order and does not own its elements; the pointers are good until the
// view model is disposed.
std::vector<ICollectible*> CollectibleViewModel::FindAll(
    const std::function<bool(const ICollectible&)>& condition) const {
    std::vector<ICollectible*> found;
    std::copy_if(m_Collectibles.begin(), m_Collectibles.end(), std::back_inserter(found),
                 [&](const ICollectible* collectible) { return condition(*collectible); });
    return found;
}

void CollectibleViewModel::DoOnAll(const std::function<void(ICollectible&)>& action) const {
    for (ICollectible* collectible : m_Collectibles) action(*collectible);
}

// The soft flag skips the CanCollect test. For a plain collectible with 30 owned, a delta of -50
// leaves 0, and the change event still carries -50. A caller that must not overspend has to ask
// CanAfford first.
void CollectibleViewModel::Collect(int id, double amount) {
    if (ICollectible* collectible = FindWithConfigId(id)) collectible->CollectDelta(amount, true);
}

// A price of 50 is asked as -50: a plain collectible with 30 owned would fall to -20, so the
// answer is false. A positive amount tests the room left below the maximum instead.
bool CollectibleViewModel::CanAfford(int id, double amount) const {
    const ICollectible* collectible = FindWithConfigId(id);
    return collectible && collectible->CanCollect(amount);
}

/// Brings the collectibles, and the effects of collecting them, to the fabric.
class CollectiblePatch : public Tech::Structure::FabricPatch {
protected:
    // The service listens to the view model's collectibleAmountChanged, so the two are supplied
    // together.
    void FillCollections() override {
        viewModels.push_back(std::make_unique<CollectibleViewModel>());
        services.push_back(std::make_unique<CollectibleFxService>());
    }
};

}  // namespace QuilloPackages::Tool::Collectible

using QuilloPackages::Tool::Collectible::CollectiblePatch;
REGISTER_FABRIC_PATCH(CollectiblePatch)
REGISTER_RECORD(PlainProgress, QuilloPackages::Tool::Collectible::PlainProgress)
REGISTER_RECORD(PackProgress, QuilloPackages::Tool::Collectible::PackProgress)
REGISTER_RECORD(CategoryProgress, QuilloPackages::Tool::Collectible::CategoryProgress)
REGISTER_RECORD(WeightedRandomProgress, QuilloPackages::Tool::Collectible::WeightedRandomProgress)
