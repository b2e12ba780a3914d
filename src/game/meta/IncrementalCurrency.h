#pragma once
#include "platform/core/Event.h"
#include "platform/core/ScriptableObject.h"

class Archive;

namespace IncrementalFramework {

/// The upgrade library's starting purse, loaded from the resource "CurrencyData".
class CurrencyData : public ScriptableObject {
public:
    static constexpr const char* c_ResourcePath = "CurrencyData";
    int m_BaseAmount = 100;

    void Visit(Archive& archive) override;
};

/// The upgrade library's own currency, kept in one int preference created on first read.
class IncrementalCurrency {
public:
    static constexpr const char* c_PlayerPrefKey = "IncrementalCurrency";
    /// (current currency, difference).
    static inline Event<int, int> onCurrencyChanged;

    /// The stored amount; on first read CurrencyData's base amount (100 without the asset) is stored and returned.
    static int GetCurrency();
    static void AddCurrency(int currency);
    static void SetCurrency(int currency);
    static void ResetCurrency();
};

}  // namespace IncrementalFramework
