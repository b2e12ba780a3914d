#pragma once
#include "game/flow/AGameMode.h"

/// One race against a field of computer racers; only first place wins.
class SimpleRaceMode : public AGameMode {
public:
    explicit SimpleRaceMode(int aiCount) { m_AICount = aiCount; }

    EGameModeResult GetResult() const override { return m_Result; }
    void Init() override { m_Result = EGameModeResult::NONE; }
    /// Rank 1 wins, whatever else happened (a racer that died in first place wins too).
    void ReceiveHumanRank(int rank, const RankingList& rankingList) override;
    /// SUCCESS: a zoning win and a level up; FAILURE: the unlock check alone; both pay the race's reward.
    void OnStateChanged(GamePhase phase) override;
    EGameMode Kind() const override { return EGameMode::SIMPLE_RACE; }

protected:
    EGameModeResult m_Result = EGameModeResult::NONE;
};
