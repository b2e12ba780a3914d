#pragma once
#include "framework/structure/SingletonMB.h"

/// Composes the course of the current level and clears it again.
class WorldGenerator : public SingletonMB<WorldGenerator> {
public:
    /// Builds the level with that many computer lanes beside the human racer's.
    void Generate(int additionalLaneCount);
    /// Removes the level.
    void Clear();

    /// Additional lanes + 1.
    int CurrentLaneCount() const { return m_CurrentLaneCount; }

private:
    int m_CurrentLaneCount = 1;
};
