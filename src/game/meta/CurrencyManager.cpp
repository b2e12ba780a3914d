/*
 * Keeps a cached coin balance in step with a collectible, and parks coins in a preference while
 * they cannot or should not be added yet. AddCurrency either parks or collects; Refresh later
 * moves what was parked. Changes made elsewhere on the collectible come in through
 * OnCollectibleChanged, and m_Collecting tells them apart from the wallet's own.
 */
#include "game/meta/CurrencyManager.h"

#include "framework/collectible/CollectibleViewModel.h"
#include "framework/persistence/SaveTransaction.h"
#include "platform/core/Archive.h"
#include "platform/math/Mathf.h"
#include "platform/prefs/PlayerPrefs.h"

using QuilloPackages::Tool::Collectible::CollectibleViewModel;

namespace {
constexpr int c_LegacyAmount = 1000;
}  // namespace

int CurrencyManager::PlayerPrefsCurrencyAmount() const { return PlayerPrefs::GetInt(c_CurrencyKey, 0); }
void CurrencyManager::SetPlayerPrefsCurrencyAmount(int amount) const { PlayerPrefs::SetInt(c_CurrencyKey, amount); }

// Parking leaves the balance as it was but still announces the amount: with 50 coins, 20 delayed
// ones raise (50, 20), and the next Refresh raises (70, 0).
void CurrencyManager::AddCurrency(int amount, bool delay) {
    if (delay || !m_CollectibleViewModel) {
        SetPlayerPrefsCurrencyAmount(Mathf::SaturatingAdd(PlayerPrefsCurrencyAmount(), amount));
    } else {
        // Without the flag, a change announced during Collect would reach OnCollectibleChanged and
        // be reported to the listeners a second time.
        m_Collecting = true;
        m_CollectibleViewModel->Collect(m_CurrencyCollectibleId, amount);
        m_Collecting = false;
        ReadBalance();
    }
    onCurrencyModified.Invoke(m_CurrencyAmount, amount);
}

void CurrencyManager::Refresh() {
    if (!m_CollectibleViewModel) return;
    if (PlayerPrefs::HasKey(c_CurrencyKey)) {
        m_Collecting = true;
        m_CollectibleViewModel->Collect(m_CurrencyCollectibleId, PlayerPrefsCurrencyAmount());
        m_Collecting = false;
        PlayerPrefs::DeleteKey(c_CurrencyKey);
        // The coins move from the preferences to the collectible: both files change in one commit, so that a crash
        // can neither lose them nor count them twice.
        QuilloPackages::Tech::SaveTransaction::Commit();
    }
    ReadBalance();
    onCurrencyModified.Invoke(m_CurrencyAmount, 0);
}

void CurrencyManager::OnCollectibleViewModelInitialized(CollectibleViewModel* viewModel) {
    m_CollectibleViewModel = viewModel;
    // The former subscription goes first, so a null view model leaves none behind.
    m_CollectibleChanged.Reset();
    if (viewModel)
        m_CollectibleChanged = viewModel->collectibleAmountChanged.Subscribe(
            [this](QuilloPackages::Tool::Collectible::ICollectible* changed, double) {
                if (changed) OnCollectibleChanged(changed->Id());
            });
    Refresh();
}

void CurrencyManager::AddLegacyCurency() const { SetPlayerPrefsCurrencyAmount(c_LegacyAmount); }

void CurrencyManager::ReadBalance() {
    if (!m_CollectibleViewModel) return;
    // When the collectible is not found, the last balance stays.
    if (const auto* currency = m_CollectibleViewModel->FindWithConfigId(m_CurrencyCollectibleId))
        m_CurrencyAmount = Mathf::SaturatingFloorToInt(currency->Amount());
}

void CurrencyManager::OnCollectibleChanged(int configId) {
    if (m_Collecting || configId != m_CurrencyCollectibleId) return;
    // The change is the difference between two readings: a payment of 30 from 70 raises (40, -30).
    const int before = m_CurrencyAmount;
    ReadBalance();
    onCurrencyModified.Invoke(m_CurrencyAmount, m_CurrencyAmount - before);
}

void CurrencyManager::Visit(Archive& archive) { archive.Field("m_CurrencyCollectibleId", m_CurrencyCollectibleId); }

REGISTER_COMPONENT(CurrencyManager)
