#include "game/ui/UIBinding.h"

#include "game/flow/Constants.h"
#include "game/flow/FSMManager.h"
#include "game/ui/FailureView.h"
#include "game/ui/SuccessView.h"

void UIBinding::Awake() {
    m_PhaseSubscription = FSMManager::onGamePhaseChanged.Subscribe(
        [this](GamePhase, GamePhase newPhase) { OnGamePhaseChanged(newPhase); });
}

void UIBinding::OnDestroySpecific() {
    SingletonMB::OnDestroySpecific();
    m_PhaseSubscription.Reset();
}

void UIBinding::Start() { m_Incremental = Constants::IsABTestSet(Constants::AbTest::c_Incremental1); }

void UIBinding::OnGamePhaseChanged(GamePhase newPhase) {
    switch (newPhase) {
        case GamePhase::RESET:
            if (FailureView* failure = FailureView::Instance()) failure->Hide();
            if (SuccessView* success = SuccessView::Instance()) success->Hide();
            break;
        default:
            break;
    }
}

REGISTER_COMPONENT(UIBinding)
