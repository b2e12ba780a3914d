#include "game/presentation/ZoningRevealFX.h"

#include "game/presentation/ZoningManager.h"
#include "platform/render/ParticleSystem.h"

void ZoningRevealFX::Awake() {
    m_Token = ZoningManager::onCurrentZoningThemeLoaded.Add([this] {
        if (ParticleSystem* fx = m_FX) fx->Play(true);
    });
}

void ZoningRevealFX::OnDestroy() { ZoningManager::onCurrentZoningThemeLoaded.Remove(m_Token); }

REGISTER_COMPONENT(ZoningRevealFX)
