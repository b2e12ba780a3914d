#pragma once
#include "ShippedAssets.h"
#include "app/Screens.h"
#include "game/flow/FlowScene.h"
#include "game/flow/GameModeManager.h"
#include "game/ui/FailureView.h"
#include "game/ui/SuccessView.h"
#include "platform/prefs/PlayerPrefs.h"
#include "publisher/PublisherPresenter.h"

/// Keeps a rewarded video (or the bonus moment played without ads) on screen until the test closes it.
class HoldingPresenter final : public PublisherPresenter {
public:
    std::function<void(bool)> video;
    void ShowInterstitial(std::function<void()> onClosed) override { onClosed(); }
    void ShowRewardedVideo(std::function<void(bool)> onClosed) override { video = std::move(onClosed); }
    void ShowBonusMoment(std::function<void(bool)> onEnded) override { video = std::move(onEnded); }
    void ShowBanner() override {}
    void ShowCrossPromo() override {}
    void HideCrossPromo() override {}
    void ShowConsentSettings(std::function<void()> onClosed) override { onClosed(); }
    void ShowCohortDebugMenu(const std::optional<std::string>&,
                             std::function<void(std::optional<std::string>)>) override {}
};

/// The flow managers with the shipped screens over them; races end at once, as the human racer's end
/// check ends them, with the figures a test gives.
class ScreenScene : public FlowScene {
protected:
    /// A fresh scene each call: the previous one (its engine and phase recorder) goes first.
    void StartWithScreens(std::optional<std::string> cohort = std::nullopt) {
        m_RecorderSubscription.Reset();
        m_Engine.reset();
        PlayerPrefs::Reset();
        UseShippedAssets();
        Build(std::move(cohort));
        BuildScreens({});
        m_Engine->RunFrames(1);
        PlayerManager::Instance()->m_RewardsPerPosition = {100, 60, 40, 25};
    }

    /// Starts the race and ends it with the human racer at that rank and with those finish-zone figures.
    void EndRace(int rank, int multiplier = 1, int endZoneCoins = -1) {
        Fsm().ChangePhase(GamePhase::GAME);
        PlayerManager* roster = PlayerManager::Instance();
        PlayerController* human = roster->HumanPlayer();
        human->Rank = rank;
        human->Multiplier = multiplier;
        human->EndZoneCoins = endZoneCoins;
        // The computer racers ahead of the human racer crossed the line first.
        for (int ahead = 1; ahead < rank; ++ahead) roster->RegisterFinishedPlayer(roster->Players()[size_t(ahead)]);
        roster->ResolveFinalRanking(multiplier);
        GameModeManager::Instance()->GameMode()->ReceiveHumanRank(rank, roster->EndRanking());
    }

    /// Runs frames until the condition holds (at most `limit` seconds); returns the seconds it took, or −1.
    template <class Condition> float SecondsUntil(Condition condition, float limit = 10) {
        for (int frame = 0; frame <= int(limit * 60); ++frame) {
            if (condition()) return float(frame) / 60;
            m_Engine->RunFrames(1);
        }
        return -1;
    }

    template <class T> static bool Active(const Ref<T>& part) {
        return part && part->gameObject()->activeInHierarchy();
    }
    static bool Active(const Ref<GameObject>& part) { return part && part->activeInHierarchy(); }
};
