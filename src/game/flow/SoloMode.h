#pragma once
#include "game/flow/SimpleRaceMode.h"

/// A run without computer racers: reaching the finish alive wins; a death past the first chunk may be
/// retried once, after a rewarded video, from the next chunk.
class SoloMode : public SimpleRaceMode {
public:
    /// Chunk starts the racer must have passed before a death is worth a retry.
    static constexpr int c_MinChunksBeforeRetry = 1;
    /// Seconds between the death and the retry offer.
    static constexpr float c_RVViewShowDelay = 0.3f;

    SoloMode() : SimpleRaceMode(0) {}

    int GetAICount() const override { return 0; }
    /// Alive: SUCCESS. Dead with the retry unused and a chunk passed: the retry offer. Dead otherwise: FAILURE.
    void ReceiveHumanRank(int rank, const RankingList& rankingList) override;
    /// As the simple race; RESET also makes the retry available again.
    void OnStateChanged(GamePhase phase) override;
    EGameMode Kind() const override { return EGameMode::SOLO; }
    /// Whether this race's retry has been used.
    bool RetryUsed() const { return m_RVFlag; }
    int Attempt() const override { return m_RVFlag ? 2 : 1; }

private:
    bool m_RVFlag = false;
};
