/*
 * Builds the list in three steps: distinct non-empty names are collected from the pool, shuffled
 * and cut to the count, and a shortfall is filled with numbered names.
 */
#include "game/flow/NicknamePicker.h"

#include <algorithm>

#include "framework/utilities/ExtensionMethodsList.h"
#include "platform/core/Log.h"

std::vector<std::string> NicknamePicker::Pick(const std::vector<std::string>& pool, int count) {
    std::vector<std::string> names;
    if (count <= 0) return names;
    for (const std::string& name : pool)
        if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    // Shuffling before the cut gives every pool name a chance, not just the first `count`.
    QuilloPackages::Tech::ExtensionMethodsList::Shuffle(&names);
    if (int(names.size()) > count) names.resize(size_t(count));
    if (int(names.size()) < count)
        Debug::LogWarning("NicknamePicker: the pool holds " + std::to_string(names.size()) + " distinct names, " +
                          std::to_string(count) + " asked; the rest are numbered");
    // A numbered name may already be in the pool; skip those so the list stays free of duplicates.
    for (int n = 1; int(names.size()) < count; ++n) {
        // With a pool of just "Racer 1" and a count of 2, n = 1 is skipped and n = 2 adds "Racer
        // 2".
        std::string name = "Racer " + std::to_string(n);
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
    }
    return names;
}
