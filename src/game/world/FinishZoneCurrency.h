#pragma once
#include <string>

#include "game/world/FinishZoneEffector.h"
#include "platform/core/Event.h"

/// A coin zone: the first one a racer reaches fixes its end-zone coins.
class FinishZoneCurrency : public FinishZoneEffector {
public:
    int m_CoinAmount = 10;
    /// Shown instead of the coin amount when not empty.
    std::string m_DisplayOverride;

    /// Raised when a racer's end-zone coins are set, with the racer.
    static inline Event<PlayerController*> onPlayerHitCurrencyZone;

    void Awake() override;
    void OnPlayerEnter(PlayerController* racer) override;
    void Visit(Archive& archive) override;
};
