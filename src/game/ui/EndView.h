#pragma once
#include <string>
#include <vector>

#include "game/ui/CoinCollectFx.h"
#include "game/ui/LeaderboardPlayerSlot.h"
#include "game/ui/View.h"
#include "platform/core/Coroutine.h"

class Label;
class Leaderboard;
class ScaleAnimation;

/// Base of the end-of-race screens. Shown by the game mode, it reveals itself in timed steps: the result
/// badge, the leaderboard with every racer's reward, the human racer's earnings, a bonus count (the
/// finish-zone multiplier or coins) and last the Continue button, which leads to RESET. Interstitials
/// come when the screen opens or when Continue is pressed, by cohort.
template <class T> class EndView : public View<T> {
public:
    Ref<Leaderboard> m_Leaderboard;
    /// Its click is bound to OnContinueButton by the screen's builder.
    Ref<GameObject> m_ContinueButton;
    Ref<GameObject> m_LeaderboardContainer;
    Ref<GameObject> m_EarningsObject;
    Ref<ScaleAnimation> m_ResultScaleAnimation;
    Ref<Label> m_EarningAmount;
    Ref<Label> m_MultiplierAmount;

    /// Starts the reveal, after the interstitial in the cohorts that show one when a race ends.
    void Show() override;
    /// Fades out and hides the earnings.
    void Hide() override;
    /// Goes to RESET, after the interstitial in the cohorts that show one on leaving.
    void OnContinueButton();
    /// Fills the leaderboard rows and the human racer's figures from the roster's final ranking.
    void RefreshLeaderboard();
    /// The collect effect of the coin counter has ended.
    void OnCollectFXCompleted();

    /// The human racer's figures of the last refresh.
    int BaseCoin() const { return m_BaseCoin; }
    int Multiplier() const { return m_Multiplier; }
    int EndZoneCoins() const { return m_EndZoneCoins; }
    const std::vector<LeaderboardSlotData>& SlotData() const { return m_SlotData; }

    void Start() override;
    void OnDestroySpecific() override;
    void Visit(Archive& archive) override;

protected:
    /// Played between the leaderboard and the bonus count; one frame here.
    virtual Coroutine EndAnimBeforeScore();
    /// Whether the racer at that zero-based ranking index is out; never here.
    virtual bool IsPlayerEliminated(int index) const;

    /// Counts the earnings from `from` up to `to`, showing prefix + additional as the bonus.
    Coroutine AnimateAdditionalCoins(int from, int to, int additional, std::string prefix);

private:
    void ShowCoroutine();
    Coroutine AnimatedShow();
    Coroutine WaitForCollectFX();
    void SetEarnings(int coins);

    std::vector<LeaderboardSlotData> m_SlotData;
    int m_BaseCoin = 0;
    int m_Multiplier = 1;
    int m_EndZoneCoins = -1;
    bool m_CollectFXWaitFlag = false;
    bool m_SkinShopEnabled = false;
    /// Set once a collect effect exists to wait for.
    Subscription m_CollectFXSubscription;
    /// The collect effect inside the coin counter, found at start.
    Ref<CoinCollectFx> m_CollectFX;
};
