#pragma once
#include <optional>
#include <string>
#include <vector>

#include "framework/structure/SingletonMB.h"
#include "game/flow/GamePhase.h"
#include "game/racers/PlayerController.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Event.h"

class PlayerColorData;

/// The roster of racers of the current race: spawns the human racer and the computer racers at MAIN_MENU,
/// ranks them by distance every frame of the race, resolves the final ranking and pays the human racer.
class PlayerManager : public SingletonMB<PlayerManager> {
public:
    /// GameSpeedMultiplier when the human racer reaches the finish line.
    static constexpr float c_MaxSpeedMultiplier = 1.5f;

    /// The human racer's template when the skin manager offers none.
    Ref<PlayerController> m_DefaultHumanPrefab;
    /// The computer racers' template.
    Ref<PlayerController> m_AIPrefab;
    /// Spawn point of slot 0.
    Vector3 m_StartPosition{0, 0, 0};
    /// Offset from one slot's spawn point to the next.
    Vector3 m_PosOffset{-7, 0, 0};
    /// Spawn points used instead of the slot grid when AdditionalSpawnsEnabled (slot modulo their count).
    std::vector<Ref<Transform>> m_AdditionalSpawns;
    /// The human racer's colour set.
    Ref<PlayerColorData> m_PlayerColor;
    /// Colour sets of the computer racers, cycled in spawn order.
    std::vector<Ref<PlayerColorData>> m_Colors;
    /// Names the computer racers are drawn from.
    std::vector<std::string> m_PseudoPool;
    /// Coins by 0-based finishing position; the last entry covers every later position.
    std::vector<int> m_RewardsPerPosition{100};
    /// Number of computer racers of this race (from the game mode).
    int m_AINumber = 0;

    /// Scale of every racer's forward push; starts at its authored value, then follows the human racer's
    /// progress. Not reset between races.
    float GameSpeedMultiplier = 1;
    /// Spawn on m_AdditionalSpawns instead of the slot grid (one-lane cohorts).
    bool AdditionalSpawnsEnabled = false;

    /// Raised each time a human racer is spawned.
    Event<PlayerController*> onHumanPlayerInstantiated;
    /// Raised after a whole field has been spawned, with Players.
    static inline Event<const std::vector<Ref<PlayerController>>&> OnPlayersInstantiated;

    /// Spawns the field of the next race: cohort options once, then the human racer (slot 0) and the game
    /// mode's computer racers; raises OnPlayersInstantiated.
    void Setup();
    /// Destroys the racers of the race and forgets the finish order.
    void Clear();
    /// n distinct names from m_PseudoPool.
    std::vector<std::string> GetNicknameList(int n) const;
    /// The first racer of Players with that rank, or null.
    PlayerController* GetRankedPlayer(int rank) const;
    /// Puts the racer into the finish order unless it is there already: by when it crossed, so that racers
    /// crossing in the same physics step are ordered by secondsSinceCrossing (larger crossed earlier).
    void RegisterFinishedPlayer(PlayerController* player, float secondsSinceCrossing = 0);
    /// Completes EndRanking in the race order (see UpdateRanks), sets every racer's Rank to its place in it and
    /// parks the human racer's reward for its position: EndZoneCoins + reward after a coin zone, else reward ×
    /// multiplier. Returns the coins. A later call, after a retry, replaces the parked reward.
    int ResolveFinalRanking(int multiplier);
    /// Pays the parked reward, at the race's real end (the game mode knows when): a race with a retry pays once.
    void PayParkedReward();
    /// Forgets the parked reward of a round that is raced again.
    void DropParkedReward() { m_ParkedReward = 0; }
    /// Coins paid to the human racer since the last Clear.
    int PaidReward() const { return m_PaidReward; }
    /// m_RewardsPerPosition[min(position, count − 1)]; 0 with an error for an empty table.
    int GetRewardByPosition(int position) const;
    /// Re-spawns the human racer in slot 0 with the current skin.
    void RefreshPlayerSkin();
    /// Sorts Players in the one race order and sets each racer's Rank to its place in it: the finishers by when
    /// they crossed the line, then the racers still racing by body Z, then the dead ones by body Z, then those
    /// that take no part. Sets DistanceFromFinish and RacePercentage of the racers that have not crossed; the
    /// human racer's progress sets GameSpeedMultiplier. Runs every frame of the race.
    void UpdateRanks();

    /// The human racer; null between races.
    PlayerController* HumanPlayer() const { return m_HumanPlayer; }
    /// Every racer, the human racer first after spawning, then in ranking order.
    const std::vector<Ref<PlayerController>>& Players() const { return m_Players; }
    /// The racers in the order they crossed the finish line.
    const std::vector<Ref<PlayerController>>& EndRanking() const { return m_EndRanking; }

    void Awake() override;
    void Visit(Archive& archive) override;

private:
    void OnGamePhaseChanged(GamePhase newPhase);
    void LoadCohortOptions();
    /// Appends the human racer, or puts it in place of the racer at `replacing`.
    void SpawnHuman(std::optional<size_t> replacing);
    /// A racer from the template at the spawn point of that slot; the caller places it in Players.
    PlayerController* SpawnPlayer(const PlayerController* original, int slot);
    Coroutine RankingRoutine();
    /// Players in the race order of UpdateRanks.
    void SortInRaceOrder();

    Ref<PlayerController> m_HumanPlayer;
    std::vector<Ref<PlayerController>> m_Players;
    std::vector<Ref<PlayerController>> m_EndRanking;
    // Game time each racer of m_EndRanking crossed the line at, in the same order.
    std::vector<float> m_CrossingTimes;
    bool m_LoadedCohortOptions = false;
    int m_ParkedReward = 0;
    int m_PaidReward = 0;
    CoroutineHandle m_RankingRoutine = 0;
    Subscription m_PhaseSubscription;
};
