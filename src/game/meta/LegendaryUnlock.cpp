/*
 * Turns each theme unlock into one granted skin and a message on the menu labels. Once the view
 * model is ready, two subscriptions drive everything: a theme unlock runs Grant and announces the
 * skin it returns, and entering START or GAME hides the labels again. DisposeManaged ends both.
 */
#include "game/meta/LegendaryUnlock.h"

#include "framework/collectible/CollectibleViewModel.h"
#include "framework/collectible/ICollectible.h"
#include "framework/localization/Localization.h"
#include "game/flow/FSMManager.h"
#include "game/presentation/ZoningManager.h"
#include "platform/core/Archive.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Label.h"

using QuilloPackages::Tech::Structure::FabricRetailer;
using QuilloPackages::Tech::Structure::Visibility;
using QuilloPackages::Tool::Collectible::ICollectible;

void LegendaryUnlock::OnInitialization(FabricRetailer& retailer) {
    WaitViewModel(retailer, m_ViewModel);
    SetVisibilityState(Visibility::Visible);
}

void LegendaryUnlock::OnViewModelsReady() {
    ZoningManager* zoning = ZoningManager::Instance();
    if (!zoning) {
        Debug::LogError("LegendaryUnlock: no ZoningManager in the scene: theme unlocks grant no Legendary skin", this);
        return;
    }
    m_ThemeUnlocked = zoning->onThemeUnlocked.Subscribe([this] {
        // With no skin left to grant, the labels are not touched.
        if (const ICollectible* skin = Grant()) Announce(skin->Name(), true);
    });
    m_PhaseChanged = FSMManager::onGamePhaseChanged.Subscribe([this](GamePhase, GamePhase phase) {
        if (phase == GamePhase::START || phase == GamePhase::GAME) Announce("", false);
    });
}

// Both handlers capture this, so they must not outlive the view.
void LegendaryUnlock::DisposeManaged() {
    m_ThemeUnlocked.Reset();
    m_PhaseChanged.Reset();
}

// Takes the first skin in the category's order that is not maxed out: if the first two are, the
// third is collected once and returned.
ICollectible* LegendaryUnlock::Grant() {
    // A missing view model, an unknown id and a collectible that is not composite all end as null
    // here, and nothing is granted.
    const auto* legendary = dynamic_cast<const QuilloPackages::Tool::Collectible::ICompositeCollectible*>(
        m_ViewModel ? m_ViewModel->FindWithConfigId(m_LegendaryCategoryId) : nullptr);
    if (!legendary) return nullptr;
    for (ICollectible* skin : legendary->Collectibles()) {
        if (skin->IsMaxedOut()) continue;
        m_ViewModel->Collect(skin->Id(), 1);
        return skin;
    }
    return nullptr;
}

void LegendaryUnlock::Announce(const std::string& skinName, bool shown) {
    for (const Ref<Label>& announcement : m_Announcements) {
        Label* label = announcement;
        if (!label) continue;
        // Set only when showing, so the empty name passed for hiding never reaches the text.
        if (shown) label->SetText(QuilloPackages::Tool::Localization::Format("Shop_LegendaryWon", skinName));
        label->gameObject()->SetActive(shown);
    }
}

void LegendaryUnlock::Visit(Archive& archive) {
    View::Visit(archive);
    archive.Field("m_LegendaryCategoryId", m_LegendaryCategoryId);
    archive.Field("m_Announcements", m_Announcements);
}

REGISTER_COMPONENT(LegendaryUnlock)
