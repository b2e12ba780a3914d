#pragma once
#include <cstdint>
#include <string>

#include "framework/structure/SingletonMB.h"
#include "game/flow/GamePhase.h"
#include "platform/core/Event.h"

class FinishZonePlacer;

/// Owns the current phase of the race cycle and announces every change through onGamePhaseChanged. Also the
/// point where the start and the end of a race are reported to the publisher services.
class FSMManager : public SingletonMB<FSMManager> {
public:
    /// Handlers receive (previous phase, new phase).
    using OnGamePhaseChanged = Event<GamePhase, GamePhase>;
    /// The one phase-change notification; handlers run in subscription order.
    static inline OnGamePhaseChanged onGamePhaseChanged;

    /// The phase the game is in; MAIN_MENU before the first change. During a broadcast, still the previous phase.
    GamePhase CurrentPhase() const { return m_CurrentPhase; }
    /// The only way to change the phase; any phase may follow any other, also from inside a handler, where the
    /// nested change completes before the outer one goes on, and its phase is the one kept. RESET falls through
    /// to MAIN_MENU in the same call.
    void ChangePhase(GamePhase gamePhase);
    /// The player gives up the race: a race under way (GAME) is reported as lost, the game mode ends as a defeat
    /// without paying anything, and the game goes back to the main menu through RESET.
    void AbandonRace();

    void Awake() override;
    void Start() override;

private:
    void ReportGameStart(const std::string& level);
    /// Reports the end of the race; level is the level number text of the race played.
    void RaiseGameFinishEvent(bool isWin, const std::string& level);
    void OnEffectorsPlaced(FinishZonePlacer* placer);

    GamePhase m_CurrentPhase = GamePhase::MAIN_MENU;
    /// Broadcasts begun so far, to tell whether a handler changed the phase again.
    std::uint64_t m_Broadcasts = 0;
    std::string m_ZonePlacementDataName;
    Subscription m_EffectorsPlacedSubscription;
};
