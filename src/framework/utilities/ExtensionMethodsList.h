#pragma once
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace QuilloPackages::Tech {

/// Operations on any typed list. A null list or an index out of range logs an error and leaves the list
/// unchanged; randomness comes from the shared generator, so a seed reproduces a shuffle.
struct ExtensionMethodsList {
    /// Exchanges the two elements.
    template <class T> static void Swap(std::vector<T>* list, int firstIndex, int secondIndex) {
        if (!list) return Debug::LogError("Can't swap indexes, the list is null");
        const int count = int(list->size());
        if (firstIndex < 0 || secondIndex < 0 || firstIndex >= count || secondIndex >= count)
            return Debug::LogError("Can't swap indexes, the list is out of range : " +
                                   std::to_string(std::max(firstIndex, secondIndex)) + " > " + std::to_string(count));
        std::swap((*list)[size_t(firstIndex)], (*list)[size_t(secondIndex)]);
    }

    /// Swaps each index in turn with one drawn uniformly from the whole list.
    template <class T> static void Shuffle(std::vector<T>* list) {
        if (!list) return Debug::LogError("Can't shuffle, the list is null");
        const int count = int(list->size());
        for (int i = 0; i < count; ++i) Swap(list, i, Random::Range(0, count));
    }

    /// Rotates the list: a positive offset brings the last `offset` elements to the front, a negative one
    /// sends the first |offset| elements to the end.
    template <class T> static void Shift(std::vector<T>* list, int offset) {
        if (!list) return Debug::LogError("Can't shift, the list is null");
        if (offset == 0) return;
        if (std::abs(offset) >= int(list->size()))
            return Debug::LogError("Can't shift, the list does not have enough elements");
        if (offset > 0)
            std::rotate(list->begin(), list->end() - offset, list->end());
        else
            std::rotate(list->begin(), list->begin() - offset, list->end());
    }

    /// An element drawn uniformly, or the default value for an empty list.
    template <class T> static T GetRandomValue(const std::vector<T>& list) {
        if (list.empty()) return T{};
        return list[size_t(Random::Range(0, int(list.size())))];
    }

    /// Whether every element of values is found in source (duplicates need not appear twice).
    template <class T> static bool ContainsAll(const std::vector<T>& source, const std::vector<T>& values) {
        return std::all_of(values.begin(), values.end(), [&](const T& value) {
            return std::find(source.begin(), source.end(), value) != source.end();
        });
    }

    /// Exchanges the index ranges [baseFirst, baseSecond) and [destFirst, destSecond); ranges that are
    /// reversed or overlap are refused, since no exchange of them keeps every element once.
    template <class T>
    static void SwapRange(std::vector<T>* list, int baseFirst, int baseSecond, int destFirst, int destSecond) {
        if (!list) return Debug::LogError("Can't swap index range, the list is null");
        const int count = int(list->size());
        const int largest = std::max({baseFirst, baseSecond, destFirst, destSecond});
        if (largest >= count || std::min({baseFirst, baseSecond, destFirst, destSecond}) < 0)
            return Debug::LogError("Can't swap index range, the list is out of range : " + std::to_string(largest) +
                                   " > " + std::to_string(count));
        if (baseFirst > destFirst) {
            std::swap(baseFirst, destFirst);
            std::swap(baseSecond, destSecond);
        }
        if (baseSecond < baseFirst || destSecond < destFirst || baseSecond > destFirst)
            return Debug::LogError("Can't swap index range, the ranges overlap");
        auto at = [&](int index) { return list->begin() + index; };
        std::vector<T> swapped(list->begin(), at(baseFirst));
        swapped.insert(swapped.end(), at(destFirst), at(destSecond));
        swapped.insert(swapped.end(), at(baseSecond), at(destFirst));
        swapped.insert(swapped.end(), at(baseFirst), at(baseSecond));
        swapped.insert(swapped.end(), at(destSecond), list->end());
        *list = std::move(swapped);
    }
};

}  // namespace QuilloPackages::Tech
