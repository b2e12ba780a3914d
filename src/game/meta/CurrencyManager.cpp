#include "game/meta/CurrencyManager.h"

#include "framework/collectible/CollectibleViewModel.h"
#include "framework/data/Database.h"
#include "framework/data/ParsingMasks.h"
#include "platform/core/Archive.h"
#include "platform/math/Mathf.h"
#include "platform/prefs/PlayerPrefs.h"

using QuilloPackages::Tool::Collectible::CollectibleViewModel;
using QuilloPackages::Tool::Data::Database;
using QuilloPackages::Tool::Data::ParsingMasks;

namespace {
constexpr int c_LegacyAmount = 1000;
}  // namespace

int CurrencyManager::PlayerPrefsCurrencyAmount() const { return PlayerPrefs::GetInt(c_CurrencyKey, 0); }
void CurrencyManager::SetPlayerPrefsCurrencyAmount(int amount) const { PlayerPrefs::SetInt(c_CurrencyKey, amount); }

void CurrencyManager::AddCurrency(int amount, bool delay) {
    if (delay || !m_CollectibleViewModel) {
        SetPlayerPrefsCurrencyAmount(Mathf::SaturatingAdd(PlayerPrefsCurrencyAmount(), amount));
    } else {
        m_CollectibleViewModel->Collect(m_CurrencyCollectibleId, amount);
        ReadBalance();
    }
    onCurrencyModified.Invoke(m_CurrencyAmount, amount);
}

void CurrencyManager::Refresh() {
    if (!m_CollectibleViewModel) return;
    if (PlayerPrefs::HasKey(c_CurrencyKey)) {
        m_CollectibleViewModel->Collect(m_CurrencyCollectibleId, PlayerPrefsCurrencyAmount());
        // The coins now live in the collectible only: write it before the parked coins are forgotten, so that a
        // crash in between can never lose them.
        Database::Write(ParsingMasks::Force | ParsingMasks::JsonNBin);
        PlayerPrefs::DeleteKey(c_CurrencyKey);
        PlayerPrefs::Save();
    }
    ReadBalance();
    onCurrencyModified.Invoke(m_CurrencyAmount, 0);
}

void CurrencyManager::OnCollectibleViewModelInitialized(CollectibleViewModel* viewModel) {
    m_CollectibleViewModel = viewModel;
    Refresh();
}

void CurrencyManager::AddLegacyCurency() const { SetPlayerPrefsCurrencyAmount(c_LegacyAmount); }

void CurrencyManager::ReadBalance() {
    if (!m_CollectibleViewModel) return;
    if (const auto* currency = m_CollectibleViewModel->FindWithConfigId(m_CurrencyCollectibleId))
        m_CurrencyAmount = Mathf::SaturatingFloorToInt(currency->Amount());
}

void CurrencyManager::Visit(Archive& archive) { archive.Field("m_CurrencyCollectibleId", m_CurrencyCollectibleId); }

REGISTER_COMPONENT(CurrencyManager)
