/*
 * Drives the race cycle: a phase change is first reported to the publisher services, then
 * broadcast to the handlers, then stored. Handlers may call ChangePhase again, so broadcasts nest,
 * and a counter decides which phase is kept. AbandonRace is the other way a race ends; it reports
 * the loss itself because it goes to RESET without passing through FAILURE. The finish report also
 * carries the name of the finish zone placement, remembered from an earlier event.
 */
#include "game/flow/FSMManager.h"

#include "game/flow/Constants.h"
#include "game/flow/GameModeManager.h"
#include "game/flow/LevelNumberText.h"
#include "game/flow/PlayerManager.h"
#include "game/flow/SaveManager.h"
#include "game/meta/SkinManager.h"
#include "game/racers/HumanPlayerController.h"
#include "game/racers/SkinInfo.h"
#include "game/world/FinishZonePlacer.h"
#include "platform/core/GameObject.h"
#include "platform/core/ProcessReset.h"
#include "platform/tween/DOTween.h"
#include "publisher/Analytics.h"
#include "publisher/PublisherSdk.h"

namespace {
// The event is static and outlives any one manager, so its handlers are cleared on a process
// reset. The variable exists only to make the registration run during static initialization.
[[maybe_unused]] const bool c_PhaseChangedReset =
    ProcessReset::Register(ProcessReset::Layer::Game, [] { FSMManager::onGamePhaseChanged.Clear(); });
}  // namespace

namespace {
PlayerController* HumanRacer() {
    PlayerManager* players = PlayerManager::Instance();
    return players ? players->HumanPlayer() : nullptr;
}
}  // namespace

void FSMManager::Awake() {
    m_EffectorsPlacedSubscription =
        FinishZonePlacer::onEffectorsPlaced.Subscribe([this](FinishZonePlacer* placer) { OnEffectorsPlaced(placer); });
}

void FSMManager::Start() {
    if (Constants::IsABTestSet(Constants::AbTest::c_AdOnFinishWithCooldown))
        PublisherSdk::SetInterstitialAdsDisplayConditions(300, 300, 2, -1);
    DOTween::SetTweensCapacity(500, 100);
    // The phase is already MAIN_MENU, but ChangePhase does not compare old and new, so the
    // handlers still run and set up the first race.
    ChangePhase(GamePhase::MAIN_MENU);
    PublisherSdk::ShowBanner(nullptr);
}

void FSMManager::ChangePhase(GamePhase gamePhase) {
    // Reported before any handler runs, so the level is the one played even when a handler levels up.
    std::string level = LevelNumberText(SaveManager::GetLevel());
    if (gamePhase == GamePhase::GAME)
        ReportGameStart(level);
    else if (gamePhase == GamePhase::SUCCESS || gamePhase == GamePhase::FAILURE)
        RaiseGameFinishEvent(gamePhase == GamePhase::SUCCESS, level);

    // A handler may change the phase again; the phase kept is the one announced last, not this outer one.
    const std::uint64_t broadcast = ++m_Broadcasts;
    // Suppose FAILURE is broadcast 5 and a handler asks for RESET (6), which leads to MAIN_MENU
    // (7). Back in the outer call 5 no longer equals 7, so FAILURE is not stored over MAIN_MENU.
    onGamePhaseChanged.Invoke(m_CurrentPhase, gamePhase);
    if (broadcast == m_Broadcasts) m_CurrentPhase = gamePhase;
    if (gamePhase == GamePhase::RESET) ChangePhase(GamePhase::MAIN_MENU);
}

// Only GAME is reported, since a race in SUCCESS or FAILURE was reported on entering that phase.
// The mode is dropped before RESET, so it receives neither that phase nor the MAIN_MENU after it.
void FSMManager::AbandonRace() {
    if (m_CurrentPhase == GamePhase::GAME) RaiseGameFinishEvent(false, LevelNumberText(SaveManager::GetLevel()));
    if (PlayerManager* players = PlayerManager::Instance()) players->DropParkedReward();
    if (GameModeManager* modes = GameModeManager::Instance()) modes->AbandonMode();
    ChangePhase(GamePhase::RESET);
}

void FSMManager::ReportGameStart(const std::string& level) {
    PublisherSdk::OnGameStarted(level);
    Analytics::NewDesignEvent("level" + level + "_start");

    PlayerController* human = HumanRacer();
    SkinInfo* skin = human ? human->GetComponent<SkinInfo>() : nullptr;
    SkinManager* skins = SkinManager::Instance();
    // Without a human racer the name is empty and the skin ID is -1; a missing SkinManager gives
    // -1 unlocked skins.
    PublisherSdk::TrackCustomEvent("GameStart", {
                                                    {"SkinName", human ? human->gameObject()->name() : std::string()},
                                                    {"SkinID", skin ? skin->m_CollectibleId : -1},
                                                    {"UnlockedSkins", skins ? skins->GetUnlockedSkinCount() : -1},
                                                });
}

void FSMManager::RaiseGameFinishEvent(bool isWin, const std::string& level) {
    PlayerController* human = HumanRacer();
    auto* humanController = dynamic_cast<HumanPlayerController*>(human);
    // A win scores 1 whatever the rank says; a loss scores the rank, or 0 without a human racer.
    float score = isWin ? 1.f : float(human ? human->Rank : 0);
    EventProperties properties{
        {"EndZoneCoins", human ? human->EndZoneCoins : -1},
        {"FinishZonePlacement", m_ZonePlacementDataName},
        {"FeverActivations", humanController ? humanController->FeverActivated() : 0},
    };
    PublisherSdk::OnGameFinished(isWin, score, level, properties);
    Analytics::NewDesignEvent("level" + level + "_" + (isWin ? "success" : "failure"));
}

void FSMManager::OnEffectorsPlaced(FinishZonePlacer* placer) {
    // A placer without data leaves the previous name in place for the next finish report.
    if (FinishZonePlacementData* data = placer ? placer->CurrentPlacementData() : nullptr)
        m_ZonePlacementDataName = data->name();
}

REGISTER_COMPONENT(FSMManager)
