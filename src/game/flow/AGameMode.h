#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/flow/EGameMode.h"
#include "game/flow/GamePhase.h"
#include "game/flow/IModeViews.h"
#include "platform/core/Object.h"

class PlayerController;

/// A game mode: how many computer racers race and under which names, how the human racer's result is judged
/// and what follows a win or a loss. Owned by GameModeManager, which forwards phase changes to it.
class AGameMode {
public:
    using RankingList = std::vector<Ref<PlayerController>>;

    virtual ~AGameMode() = default;

    virtual int GetAICount() const { return m_AICount; }
    /// Whether the mode has a result, and so ends at the next RESET.
    virtual bool IsOver() const { return GetResult() != EGameModeResult::NONE; }
    virtual EGameModeResult GetResult() const = 0;
    virtual void OnStateChanged(GamePhase phase) = 0;
    /// Called once by the human racer when its race ends, with its rank and the completed finish order.
    virtual void ReceiveHumanRank(int rank, const RankingList& rankingList) = 0;
    virtual void Stop() {}
    /// The player gave the race up; what the mode keeps between races is reset as a lost race resets it.
    virtual void OnAbandoned() {}
    virtual void Init() {}
    /// Right after a field is spawned, when list index equals ID.
    virtual void OnPlayersInstantiated(const RankingList&) {}
    /// Fresh names from the roster's pool for GetAICount() racers.
    virtual std::vector<std::string> GetAINames() const;
    virtual EGameMode Kind() const = 0;
    /// Which try at the race or round being raced this is: 1, then one more for each retry the player took.
    virtual int Attempt() const { return 1; }

protected:
    /// Computer racers of the race.
    int m_AICount = 3;

    static void ChangePhase(GamePhase phase);
    static void ShowView(IModeViews::EView view);
    static void HideView(IModeViews::EView view);
    /// The registered offer, or the skip path at once when no screen can show one. Its outcomes die with the
    /// mode: one that comes after the mode was dropped does nothing.
    void OfferRewardedVideo(std::function<void()> onWatched, std::function<void()> onSkip, float delay) const;
    /// Pays the reward the roster parked for the human racer: at the race's real end, once.
    static void PayHumanReward();
    /// One more zoning win, the unlock check and the level up of a won game.
    static void CountVictory(int zoningWins);
    static void CheckZoningUnlock();

private:
    /// Watched by the callbacks the mode hands out: expired once the mode is destroyed.
    std::shared_ptr<int> m_Lifetime = std::make_shared<int>();
};
