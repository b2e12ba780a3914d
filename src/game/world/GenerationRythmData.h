#pragma once
#include <vector>

#include "game/world/WorldChunkData.h"

/// A run of section kinds that a level lays in order.
class GenerationRythmData : public ScriptableObject {
public:
    std::vector<ERythmType> m_PatternRythm;
    /// Read by IsUsable's own rule, not the chunks' window.
    Vector2Int m_MinMaxLevel{-1, -1};

    /// With L the saved level: (x is −1 or L > x) and (y is −1 or L ≥ y). Both bounds are lower bounds,
    /// the first exclusive; the authored patterns rely on it as it is.
    bool IsUsable() const;

    void Visit(Archive& archive) override;
};
