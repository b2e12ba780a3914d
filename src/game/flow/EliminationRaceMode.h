#pragma once
#include <string>
#include <vector>

#include "game/flow/AGameMode.h"

/// Rounds against the same computer racers: the last of each round drops out, and surviving every round wins.
/// The rounds won are saved ("GameStep"), so an elimination race survives a restart of the game.
class EliminationRaceMode : public AGameMode {
public:
    explicit EliminationRaceMode(int maxStep) : MaxStep(maxStep) { m_AICount = maxStep; }

    /// Computer racers of the first round, and number of rounds.
    const int MaxStep;

    /// Rounds already won (the saved "GameStep").
    int CurrentStep() const;
    void SetCurrentStep(int step) const;
    /// The step at which the last round was lost.
    int DefeatStep() const { return m_DefeatStep; }
    /// Racers in the current round, or in the lost one when currentResult is DEFEAT.
    int GetCurrentPlayerCount(EGameModeResult currentResult) const;
    /// IDs of the racers already out.
    const std::vector<int>& EliminatedIDs() const { return m_EliminatedIDs; }

    int GetAICount() const override { return MaxStep; }
    EGameModeResult GetResult() const override { return m_Result; }
    std::vector<std::string> GetAINames() const override { return m_AINames; }
    /// Names for the whole elimination race; the eliminations of a running one rebuilt from the saved step.
    void Init() override;
    /// Deactivates the racers already out.
    void OnPlayersInstantiated(const RankingList& players) override;
    /// Last of the racers still in: FAILURE. Otherwise SUCCESS, and the worst-ranked of them is out.
    void ReceiveHumanRank(int rank, const RankingList& rankingList) override;
    /// SUCCESS: one more round won, the whole race at the last; FAILURE: the round lost, with a retry offer.
    void OnStateChanged(GamePhase phase) override;
    /// The elimination race starts again from its first round.
    void OnAbandoned() override { SetCurrentStep(0); }
    void Stop() override;
    EGameMode Kind() const override { return EGameMode::ELIMINATION_RACE; }
    /// 1 for a round's first race, one more each time the lost round is raced again.
    int Attempt() const override { return m_Attempt; }
    /// ID of the racer that left the last judged round (0, the human racer's, when it lost); -1 before any.
    int LastEliminatedID() const { return m_LastEliminatedID; }

private:
    void OnRoundLost();

    int m_DefeatStep = 0;
    int m_Attempt = 1;
    int m_LastEliminatedID = -1;
    EGameModeResult m_Result = EGameModeResult::NONE;
    std::vector<std::string> m_AINames;
    std::vector<int> m_EliminatedIDs;
};
