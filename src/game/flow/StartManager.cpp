#include "game/flow/StartManager.h"

#include "game/flow/Constants.h"

void StartManager::Setup() {
    if (m_IsInit) return;
    m_CurrentStartMode = Constants::IsABTestSet(Constants::AbTest::c_PinballStart) ? StartMode::Pinball : m_DefaultStartMode;
    m_IsInit = true;
}

void StartManager::Visit(Archive& archive) { archive.Field("m_DefaultStartMode", m_DefaultStartMode); }

REGISTER_COMPONENT(StartManager)
