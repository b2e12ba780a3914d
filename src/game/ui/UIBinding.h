#pragma once
#include "framework/structure/SingletonMB.h"
#include "game/flow/GamePhase.h"
#include "platform/core/Event.h"

/// Shows and hides the screen panels by game phase; the game modes show the end-of-race panels themselves.
class UIBinding : public SingletonMB<UIBinding> {
public:
    /// The player is in the cohort "Incremental1".
    bool Incremental() const { return m_Incremental; }

    void Awake() override;
    void Start() override;
    void OnDestroySpecific() override;

private:
    void OnGamePhaseChanged(GamePhase newPhase);

    bool m_Incremental = false;
    Subscription m_PhaseSubscription;
};
