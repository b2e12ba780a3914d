/*
 * Plays the particle effect each time ZoningManager announces a loaded theme; without an effect
 * assigned, nothing happens.
 */
#include "game/presentation/ZoningRevealFX.h"

#include "game/presentation/ZoningManager.h"
#include "platform/render/ParticleSystem.h"

void ZoningRevealFX::Awake() {
    m_Subscription = ZoningManager::onCurrentZoningThemeLoaded.Subscribe([this] {
        if (ParticleSystem* fx = m_FX) fx->Play(true);
    });
}

REGISTER_COMPONENT(ZoningRevealFX)
