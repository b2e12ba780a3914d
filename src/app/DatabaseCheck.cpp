/*
 * Takes the data store through one whole cycle, from loading to disposal, and gathers what goes
 * wrong as lines of text. Load faults are read back from the captured log; the collectible checks
 * and the wallet check then append theirs. The wallet check answers with a string, where empty
 * means no fault.
 */
#include "app/DatabaseCheck.h"

#include "app/Scenes.h"
#include "framework/collectible/CollectibleChecks.h"
#include "framework/collectible/CollectibleConfigs.h"
#include "framework/data/Database.h"
#include "game/meta/CurrencyManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

using QuilloPackages::Tool::Collectible::CollectibleConfig;
using QuilloPackages::Tool::Data::Database;

namespace {
std::string CheckCurrency() {
    const auto* prefab = Resources::Load<GameObject>(c_CurrencyManagerPrefab);
    const CurrencyManager* wallet = prefab ? prefab->GetComponent<CurrencyManager>() : nullptr;
    if (!wallet) return std::string(c_CurrencyManagerPrefab) + ": no CurrencyManager";
    // With no collectible configs the list is empty and the fault line below is returned. A
    // disabled config with the right id does not end the search.
    for (const auto& config :
         Database::GetData<CollectibleConfig>().value_or(std::vector<std::shared_ptr<CollectibleConfig>>{}))
        if (config->id == wallet->m_CurrencyCollectibleId && config->enable) return {};
    return std::string(c_CurrencyManagerPrefab) + ": m_CurrencyCollectibleId " +
           std::to_string(wallet->m_CurrencyCollectibleId) + " is no enabled " + CollectibleConfig::FullName();
}
}  // namespace

std::vector<std::string> CheckShippedDatabase() {
    std::vector<std::string> faults;
    {
        LogCapture log;
        Database::Initialize([] {});
        for (const LogEntry& entry : log.entries())
            if (entry.level != LogLevel::Info) faults.push_back(entry.message);
    }
    for (std::string& fault : QuilloPackages::Tool::Collectible::CheckCollectibleConfigs())
        faults.push_back(std::move(fault));
    if (std::string currency = CheckCurrency(); !currency.empty()) faults.push_back(std::move(currency));
    // CheckCurrency reads the loaded store, so disposing has to come last.
    Database::Dispose(false);
    return faults;
}
