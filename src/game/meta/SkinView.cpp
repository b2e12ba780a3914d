/*
 * Polls the shop for the collectible in use under mainLabel and raises an event with its id when
 * that differs from the last one reported. Polling starts once OnViewModelsReady has reported a
 * first id, which happens in any phase, even when the id is 0.
 */
#include "game/meta/SkinView.h"

#include "framework/collectible/ICollectible.h"
#include "framework/shop/Shop.h"
#include "game/flow/FSMManager.h"
#include "platform/core/Archive.h"

using QuilloPackages::Tech::Structure::Visibility;

void SkinView::OnInitialization(QuilloPackages::Tech::Structure::FabricRetailer& retailer) {
    m_FSMMgr = FSMManager::Instance();
    WaitViewModel(retailer, m_Shop);
    SetVisibilityState(Visibility::Visible);
}

void SkinView::OnViewModelsReady() {
    m_PrevCollectibleId = CurrentId();
    onSkinSelected.Invoke(m_PrevCollectibleId);
    m_IsInitialized = true;
}

void SkinView::Update() {
    if (!m_IsInitialized) return;
    const FSMManager* fsm = m_FSMMgr ? m_FSMMgr : FSMManager::Instance();
    // A change made in another phase is held back: the stored id stays old, so the first menu
    // frame reports it if it still differs.
    if (!fsm || fsm->CurrentPhase() != GamePhase::MAIN_MENU) return;
    const int id = CurrentId();
    if (id == m_PrevCollectibleId) return;
    m_PrevCollectibleId = id;
    onSkinSelected.Invoke(id);
}

int SkinView::CurrentId() const {
    const auto* used = m_Shop ? m_Shop->GetCurrentlyUsedCollectibleFor(mainLabel) : nullptr;
    return used ? used->Id() : 0;
}

int SkinView::GetUnlockedSkinCount() const {
    if (!m_IsInitialized) return -1;
    return int(m_Shop->GetCollectibleAmountFor(mainLabel));
}

void SkinView::Visit(Archive& archive) {
    View::Visit(archive);
    archive.Field("mainLabel", mainLabel);
}

REGISTER_COMPONENT(SkinView)
