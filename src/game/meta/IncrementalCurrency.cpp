/*
 * Reads and writes an int preference and raises onCurrencyChanged on each add, set or reset.
 * AddCurrency and SetCurrency go through GetCurrency first, so a missing preference is filled with
 * the base amount before they work on it.
 */
#include "game/meta/IncrementalCurrency.h"

#include "platform/core/Archive.h"
#include "platform/core/Resources.h"
#include "platform/math/Mathf.h"
#include "platform/prefs/PlayerPrefs.h"

namespace IncrementalFramework {

void CurrencyData::Visit(Archive& archive) { archive.Field("m_BaseAmount", m_BaseAmount, {0, 1e9}); }

int IncrementalCurrency::GetCurrency() {
    if (PlayerPrefs::HasKey(c_PlayerPrefKey)) return PlayerPrefs::GetInt(c_PlayerPrefKey);
    const CurrencyData* data = Resources::Load<CurrencyData>(CurrencyData::c_ResourcePath);
    const int amount = data ? data->m_BaseAmount : CurrencyData().m_BaseAmount;
    PlayerPrefs::SetInt(c_PlayerPrefKey, amount);
    return amount;
}

// On a first run with a base amount of 100, adding 20 stores 120 and raises (120, 20).
void IncrementalCurrency::AddCurrency(int currency) {
    const int amount = Mathf::SaturatingAdd(GetCurrency(), currency);
    PlayerPrefs::SetInt(c_PlayerPrefKey, amount);
    onCurrencyChanged.Invoke(amount, currency);
}

void IncrementalCurrency::SetCurrency(int currency) {
    // Read before the write, which would overwrite it: going from 100 to 30 raises (30, -70).
    const int old = GetCurrency();
    PlayerPrefs::SetInt(c_PlayerPrefKey, currency);
    onCurrencyChanged.Invoke(currency, Mathf::SaturatingSubtract(currency, old));
}

void IncrementalCurrency::ResetCurrency() {
    PlayerPrefs::DeleteKey(c_PlayerPrefKey);
    onCurrencyChanged.Invoke(0, 0);
}

}  // namespace IncrementalFramework

using IncrementalFramework::CurrencyData;
REGISTER_ASSET(CurrencyData)
