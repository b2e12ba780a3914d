/*
 * Gathers the ids of the loaded configs, then walks the configs again and writes a line for each
 * reference or value that fails a test. The Checker constructor does the gathering and already
 * reports repeated ids; Run does the rest and relies on the id sets being complete. Nothing is
 * corrected here: the caller gets the lines, and none when no test fails.
 */
#include "framework/collectible/CollectibleChecks.h"

#include <set>

#include "framework/collectible/CollectibleConfigs.h"
#include "framework/data/Database.h"

namespace QuilloPackages::Tool::Collectible {
namespace {
using Data::Database;

// A list the store does not have counts as empty, so the loops over it do not run.
template <class T> std::vector<std::shared_ptr<T>> All() {
    return Database::GetData<T>().value_or(std::vector<std::shared_ptr<T>>{});
}

template <class T> std::string Where(const T& config) {
    return T::FullName() + " id " + std::to_string(config.id) + ": ";
}

class Checker {
public:
    // Ids of all four kinds are gathered before any reference is tested, so a pack may name a
    // category or another pack wherever it stands in the lists.
    Checker() {
        for (const auto& label : All<LabelConfig>()) m_Labels.insert(label->id);
        for (const auto& collectible : All<CollectibleConfig>()) Note(*collectible, m_Plain);
        for (const auto& pack : All<PackConfig>()) Note(*pack, m_Collectibles);
        for (const auto& category : All<CategoryConfig>()) Note(*category, m_Collectibles);
        for (const auto& random : All<WeightedRandomCollectibleConfig>()) Note(*random, m_Collectibles);
        m_Collectibles.insert(m_Plain.begin(), m_Plain.end());
    }

    std::vector<std::string> Run() {
        for (const auto& collectible : All<CollectibleConfig>()) CheckCommon(*collectible);
        for (const auto& pack : All<PackConfig>()) {
            CheckCommon(*pack);
            CheckMembers(*pack);
            if (pack->amounts.size() != pack->collectiblesIds.size())
                m_Faults.push_back(Where(*pack) + std::to_string(pack->amounts.size()) + " amounts for " +
                                   std::to_string(pack->collectiblesIds.size()) + " members");
        }
        for (const auto& category : All<CategoryConfig>()) {
            CheckCommon(*category);
            // Tested against m_Plain, not m_Collectibles: a currency has to be a plain
            // collectible, so the id of a pack is reported too.
            if (category->currencyId > 0 && !m_Plain.contains(category->currencyId))
                m_Faults.push_back(Where(*category) + "its currency " + std::to_string(category->currencyId) +
                                   " is no collectible");
            CheckFallback(*category, category->fallbackId);
        }
        for (const auto& random : All<WeightedRandomCollectibleConfig>()) {
            CheckCommon(*random);
            CheckMembers(*random);
            CheckFallback(*random, random->fallbackId);
        }
        // The move avoids copying the member and empties the Checker of its result, so one Checker
        // serves for one run.
        return std::move(m_Faults);
    }

private:
    // m_Seen spans all kinds: if a plain collectible and a pack both have id 5, the pack is
    // reported, being noted later.
    template <class T> void Note(const T& config, std::set<int>& ids) {
        if (m_Seen.contains(config.id)) m_Faults.push_back(Where(config) + "the id is used by another collectible");
        m_Seen.insert(config.id);
        ids.insert(config.id);
    }
    template <class T> void CheckCommon(const T& config) {
        for (int label : config.labels)
            if (!m_Labels.contains(label))
                m_Faults.push_back(Where(config) + "its label " + std::to_string(label) + " is no label");
        // A new progress record takes the base amount unclamped, so a base of 10 with a maximum of
        // 5 would start the player at 10.
        if (config.baseAmount < 0 || config.baseAmount > config.maxAmount)
            m_Faults.push_back(Where(config) + "its base amount is outside [0, maxAmount]");
    }
    template <class T> void CheckMembers(const T& config) {
        for (int member : config.collectiblesIds)
            if (!m_Collectibles.contains(member))
                m_Faults.push_back(Where(config) + "its member " + std::to_string(member) + " is no collectible");
    }
    // An id of 0 stands for no fallback and is not looked up.
    template <class T> void CheckFallback(const T& config, int fallbackId) {
        if (fallbackId != 0 && !m_Collectibles.contains(fallbackId))
            m_Faults.push_back(Where(config) + "its fallback " + std::to_string(fallbackId) + " is no collectible");
    }

    std::set<int> m_Labels, m_Plain, m_Collectibles, m_Seen;
    std::vector<std::string> m_Faults;
};
}  // namespace

std::vector<std::string> CheckCollectibleConfigs() { return Checker().Run(); }

}  // namespace QuilloPackages::Tool::Collectible
