#include "game/ui/EndView.h"

#include <algorithm>

#include <fmt/format.h>

#include "game/flow/Constants.h"
#include "game/flow/FSMManager.h"
#include "game/flow/GameModeManager.h"
#include "game/flow/PlayerManager.h"
#include "game/meta/CurrencyManager.h"
#include "game/ui/CurrencyView.h"
#include "game/ui/EliminationFailureView.h"
#include "game/ui/EliminationSuccessView.h"
#include "game/ui/FailureView.h"
#include "game/ui/Leaderboard.h"
#include "game/ui/ScaleAnimation.h"
#include "game/ui/SuccessView.h"
#include "platform/haptics/Haptics.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Label.h"
#include "publisher/PublisherSdk.h"

namespace {
constexpr const char* c_CoinAmountFormat = "<sprite=\"Coin\" index=0>{0}";
constexpr const char* c_CoinBonusPrefix = "+<sprite=\"Coin\" index=0>";
constexpr const char* c_MultiplierPrefix = "x";
// The reveal's rhythm, seconds: the wait that lets the coin zone's own celebration play first, the pause
// between steps, the pause around the bonus count and the time the count's rate is set by.
constexpr float c_CoinZoneDelay = 1.3f;
constexpr float c_StepDelay = 0.45f;
// Far beyond the coins' flight to the counter: a collect effect that never reports still lets the player go on.
constexpr float c_CollectFXTimeout = 3;
constexpr float c_BonusPause = 0.2f;
constexpr float c_CountDuration = 0.8f;

/// The cohorts that see an interstitial when a race ends rather than when they leave its screen.
bool InterstitialOnFinish() {
    return Constants::IsABTestSet(Constants::AbTest::c_AdOnFinish) ||
           Constants::IsABTestSet(Constants::AbTest::c_AdOnFinishWithCooldown);
}

// Does nothing when no state machine exists.
void ChangePhase(GamePhase phase) {
    if (FSMManager* fsm = FSMManager::Instance()) fsm->ChangePhase(phase);
}
}  // namespace

template <class T> void EndView<T>::Visit(Archive& archive) {
    View<T>::Visit(archive);
    archive.Field("m_Leaderboard", m_Leaderboard);
    archive.Field("m_ContinueButton", m_ContinueButton);
    archive.Field("m_LeaderboardContainer", m_LeaderboardContainer);
    archive.Field("m_EarningsObject", m_EarningsObject);
    archive.Field("m_ResultScaleAnimation", m_ResultScaleAnimation);
    archive.Field("m_EarningAmount", m_EarningAmount);
    archive.Field("m_MultiplierAmount", m_MultiplierAmount);
}

template <class T> void EndView<T>::Start() {
    if (GameObject* earnings = m_EarningsObject) earnings->SetActive(false);
    m_CollectFXWaitFlag = false;
    m_SkinShopEnabled = true;
    const CurrencyView* counter = CurrencyView::Instance();
    m_CollectFX = counter ? counter->gameObject()->GetComponentInChildren<CoinCollectFx>(true) : nullptr;
    if (CoinCollectFx* effect = m_CollectFX)
        m_CollectFXSubscription = effect->collectFXCompleted.Subscribe([this](auto*) { OnCollectFXCompleted(); });
}

template <class T> void EndView<T>::OnDestroySpecific() {
    View<T>::OnDestroySpecific();
    m_CollectFXSubscription.Reset();
}

template <class T> void EndView<T>::Show() {
    if (!InterstitialOnFinish()) return ShowCoroutine();
    // The reveal waits for the ad's callback, by which time the view may be gone, so the callback
    // holds a Ref and tests it.
    Ref<EndView<T>> self(this);
    PublisherSdk::ShowInterstitial([self] {
        if (EndView<T>* view = self) view->ShowCoroutine();
    });
}

template <class T> void EndView<T>::ShowCoroutine() {
    if (GameObject* container = m_LeaderboardContainer) container->SetActive(false);
    this->StartCoroutine(AnimatedShow());
}

template <class T> void EndView<T>::Hide() {
    View<T>::Hide();
    if (GameObject* earnings = m_EarningsObject) earnings->SetActive(false);
}

template <class T> void EndView<T>::OnContinueButton() {
    // One press leaves the screen: a second one before the reset would reset the next race too.
    GameObject* button = m_ContinueButton;
    if (button && !button->activeSelf()) return;
    if (button) button->SetActive(false);
    // These cohorts had their interstitial in Show, so Continue resets at once. For the others the
    // reset waits for the ad's callback.
    if (InterstitialOnFinish()) return ChangePhase(GamePhase::RESET);
    PublisherSdk::ShowInterstitial([] { ChangePhase(GamePhase::RESET); });
}

// Builds the rows from the final ranking and, at the human racer's entry, picks up the coin values
// that AnimatedShow counts with.
template <class T> void EndView<T>::RefreshLeaderboard() {
    const PlayerManager* roster = PlayerManager::Instance();
    m_SlotData.clear();
    if (!roster) return;
    const std::vector<Ref<PlayerController>>& ranking = roster->EndRanking();
    m_SlotData.reserve(ranking.size());
    for (size_t index = 0; index < ranking.size(); ++index) {
        const PlayerController* racer = ranking[index];
        // A missing racer gives no row but still uses up its place, so those behind keep their
        // true positions.
        if (!racer) continue;
        const int position = int(index) + 1;
        // Positions start at 1 and rewards at 0: the winner has position 1 and reward index 0.
        const int reward = roster->GetRewardByPosition(position - 1);
        if (racer->IsHuman()) {
            m_BaseCoin = reward;
            SetEarnings(m_BaseCoin);
            m_Multiplier = racer->Multiplier;
            m_EndZoneCoins = racer->EndZoneCoins;
        }
        m_SlotData.push_back({position, racer->Pseudo, racer->Color, reward, IsPlayerEliminated(int(index))});
    }
    if (Leaderboard* board = m_Leaderboard) board->Display(m_SlotData);
}

template <class T> Coroutine EndView<T>::AnimatedShow() {
    RefreshLeaderboard();
    for (GameObject* part : {m_LeaderboardContainer.get(), m_EarningsObject.get(), m_ContinueButton.get()})
        if (part) part->SetActive(false);
    if (Leaderboard* board = m_Leaderboard) board->gameObject()->SetActive(false);
    if (Label* bonus = m_MultiplierAmount) bonus->gameObject()->SetActive(false);
    if (m_EndZoneCoins >= 0) co_await WaitForSeconds{c_CoinZoneDelay};

    View<T>::Show();
    if (ScaleAnimation* badge = m_ResultScaleAnimation) badge->Play();
    co_await WaitForSeconds{c_StepDelay};

    if (GameObject* container = m_LeaderboardContainer) container->SetActive(true);
    co_await WaitForSeconds{c_StepDelay};

    if (GameObject* earnings = m_EarningsObject) earnings->SetActive(true);
    const GameModeManager* modes = GameModeManager::Instance();
    const bool solo = modes && modes->IsSoloMode();
    if (Leaderboard* board = m_Leaderboard; board && !solo) board->gameObject()->SetActive(true);
    co_await EndAnimBeforeScore();
    co_await WaitForSeconds{c_StepDelay};

    // The bonus the wallet was credited with: the multiplier without a coin zone, the zone's coins after one.
    if (m_EndZoneCoins < 0) {
        if (m_Multiplier > 1)
            co_await AnimateAdditionalCoins(m_BaseCoin, m_BaseCoin * m_Multiplier, m_Multiplier, c_MultiplierPrefix);
    } else if (m_EndZoneCoins > 0) {
        co_await AnimateAdditionalCoins(m_BaseCoin, m_BaseCoin + m_EndZoneCoins, m_EndZoneCoins, c_CoinBonusPrefix);
    }

    // Without a collect effect in the scene nothing would ever end the wait.
    const CoinCollectFx* effect = m_CollectFX;
    m_CollectFXWaitFlag = m_SkinShopEnabled && m_BaseCoin * m_Multiplier != 0 && effect && effect->Attached();
    // The reward the roster parked at the end of the race moves into the wallet now, under the player's eyes.
    if (CurrencyManager* wallet = CurrencyManager::Instance()) wallet->Refresh();
    co_await WaitForCollectFX();
}

template <class T> Coroutine EndView<T>::WaitForCollectFX() {
    // A wallet already at its maximum grows by nothing, and no effect plays: Continue comes all the same.
    const float giveUp = Time::time() + c_CollectFXTimeout;
    while (m_CollectFXWaitFlag && Time::time() < giveUp) co_await NextFrame();
    m_CollectFXWaitFlag = false;
    if (GameObject* button = m_ContinueButton) button->SetActive(true);
}

// Lets WaitForCollectFX leave its loop the next time it checks.
template <class T> void EndView<T>::OnCollectFXCompleted() { m_CollectFXWaitFlag = false; }

// The default step before the score only passes one frame; the elimination screens put their recap
// here.
template <class T> Coroutine EndView<T>::EndAnimBeforeScore() { co_await NextFrame(); }

// By default no leaderboard row is marked as eliminated.
template <class T> bool EndView<T>::IsPlayerEliminated(int) const { return false; }

template <class T> Coroutine EndView<T>::AnimateAdditionalCoins(int from, int to, int additional, std::string prefix) {
    Label* bonus = m_MultiplierAmount;
    if (bonus) {
        bonus->SetText(fmt::format("{0}{1}", prefix, additional));
        bonus->gameObject()->SetActive(true);
    }
    co_await WaitForSeconds{c_BonusPause};
    float coin = float(from);
    const float delta = float(to - from);
    int lastShown = Mathf::RoundToInt(float(from));
    float t = 0;
    while (t < c_CountDuration) {
        coin += delta / c_CountDuration * Time::deltaTime();
        const int shown = std::min(to, Mathf::RoundToInt(coin));
        SetEarnings(shown);
        if (shown != lastShown) Haptics::Play(HapticType::Selection);
        lastShown = shown;
        co_await NextFrame();
        t += Time::deltaTime() / c_CountDuration;
    }
    SetEarnings(to);
    co_await WaitForSeconds{c_BonusPause};
    if (bonus) bonus->gameObject()->SetActive(false);
}

template <class T> void EndView<T>::SetEarnings(int coins) {
    // The format is checked only when it runs, so an edit that breaks its braces would still
    // compile and then throw here.
    if (Label* earnings = m_EarningAmount) earnings->SetText(fmt::format(fmt::runtime(c_CoinAmountFormat), coins));
}

// The member bodies are in this file, so each end screen's version has to be instantiated here; a
// new screen needs its own line.
template class EndView<SuccessView>;
template class EndView<FailureView>;
template class EndView<EliminationSuccessView>;
template class EndView<EliminationFailureView>;
