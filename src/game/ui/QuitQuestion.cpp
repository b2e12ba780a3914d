/*
 * Keeps the quit question's panel hidden from Awake on and raises it when a back press goes
 * unanswered in the main menu phase.
 */
#include "game/ui/QuitQuestion.h"

#include "game/flow/FSMManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/FocusNavigator.h"

void QuitQuestion::Awake() {
    Cancel();
    m_BackUnanswered = Engine::Get().System<FocusNavigator>().onBackUnanswered.Subscribe([this] {
        const FSMManager* flow = FSMManager::Instance();
        if (flow && flow->CurrentPhase() == GamePhase::MAIN_MENU) Ask();
    });
}

bool QuitQuestion::Asked() const {
    const GameObject* panel = m_Panel;
    // The panel's own active flag is the only record of the question being asked.
    return panel && panel->activeSelf();
}

void QuitQuestion::Ask() {
    if (GameObject* panel = m_Panel) panel->SetActive(true);
}

void QuitQuestion::Cancel() {
    if (GameObject* panel = m_Panel) panel->SetActive(false);
}

REGISTER_COMPONENT(QuitQuestion)
