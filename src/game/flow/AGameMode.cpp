/*
 * Links the game modes to the flow managers for names, phase changes, end screens, video offers,
 * rewards and victory bookkeeping. The manager instances are looked up at the time of the call,
 * and a missing one is tolerated: names come back empty, phase and view calls do nothing, and a
 * video offer becomes its skip path.
 */
#include "game/flow/AGameMode.h"

#include "game/flow/FSMManager.h"
#include "game/flow/GameModeManager.h"
#include "game/flow/PlayerManager.h"
#include "game/flow/SaveManager.h"
#include "game/presentation/ZoningManager.h"

std::vector<std::string> AGameMode::GetAINames() const {
    const PlayerManager* players = PlayerManager::Instance();
    return players ? players->GetNicknameList(GetAICount()) : std::vector<std::string>();
}

void AGameMode::ChangePhase(GamePhase phase) {
    if (FSMManager* fsm = FSMManager::Instance()) fsm->ChangePhase(phase);
}

void AGameMode::ShowView(IModeViews::EView view) {
    const GameModeManager* modes = GameModeManager::Instance();
    if (IModeViews* views = modes ? modes->Views() : nullptr) views->Show(view);
}

void AGameMode::HideView(IModeViews::EView view) {
    const GameModeManager* modes = GameModeManager::Instance();
    if (IModeViews* views = modes ? modes->Views() : nullptr) views->Hide(view);
}

void AGameMode::OfferRewardedVideo(std::function<void()> onWatched, std::function<void()> onSkip, float delay) const {
    // The outcomes may capture the mode's this pointer, so each is wrapped in a check on
    // m_Lifetime, which dies with the mode. The capture is weak because a shared one would keep
    // the token from expiring.
    auto whileAlive = [lifetime = std::weak_ptr<int>(m_Lifetime)](std::function<void()> outcome) {
        return [lifetime, outcome = std::move(outcome)] {
            if (!lifetime.expired() && outcome) outcome();
        };
    };
    const GameModeManager* modes = GameModeManager::Instance();
    if (IModeViews* views = modes ? modes->Views() : nullptr)
        views->OfferRewardedVideo(whileAlive(std::move(onWatched)), whileAlive(std::move(onSkip)), delay);
    else
        onSkip();
}

void AGameMode::PayHumanReward() {
    if (PlayerManager* players = PlayerManager::Instance()) players->PayParkedReward();
}

// CountVictory(3) adds three zoning wins before a single unlock check, so the check sees them all.
// The level rises by one call, even without a ZoningManager.
void AGameMode::CountVictory(int zoningWins) {
    if (ZoningManager* zoning = ZoningManager::Instance()) {
        for (int i = 0; i < zoningWins; ++i) zoning->IncrementZoningWins();
        zoning->CheckZoningUnlock();
    }
    SaveManager::LevelUp();
}

void AGameMode::CheckZoningUnlock() {
    if (ZoningManager* zoning = ZoningManager::Instance()) zoning->CheckZoningUnlock();
}
