/*
 * Puts a full-screen tap target with a title and a hint over the game at the main menu and after a
 * race. Awake builds the panel hidden and subscribes to phase changes; those show or hide it and
 * set its texts. A tap then moves the flow on according to the phase at that moment, which in turn
 * brings the next change.
 */
#include "app/PlayPrompt.h"

#include <string>

#include "game/flow/FSMManager.h"
#include "game/flow/GeneralManager.h"
#include "game/flow/SaveManager.h"
#include "game/meta/CurrencyManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuild.h"

namespace {
// Under the publisher's panels, over the game.
constexpr int c_SortingOrder = 10;
}  // namespace

void PlayPrompt::Awake() {
    auto* canvas = gameObject()->AddComponent<Canvas>();
    canvas->SetSortingOrder(c_SortingOrder);
    RectTransform* panel = UiBuild::Stretch(*gameObject(), "Prompt");
    m_Panel = panel->gameObject();
    // The whole screen is the button, clear, so a tap anywhere counts.
    UiBuild::AddButton(panel, "", 10, Color::clear, [this] { OnTap(); });
    m_Title = UiBuild::AddText(UiBuild::Place(*panel->gameObject(), "Title", {0.5f, 1}, {0, -260}, {1000, 200}), "",
                               110, Color::white);
    m_Hint = UiBuild::AddText(UiBuild::Place(*panel->gameObject(), "Hint", {0.5f, 0}, {0, 420}, {1000, 160}), "", 80,
                              Color::white);
    // Stays hidden until a phase change shows it, because the current phase is not looked up here.
    m_Panel->SetActive(false);
    m_PhaseSubscription = FSMManager::onGamePhaseChanged.Subscribe(
        [this](GamePhase, GamePhase newPhase) { OnGamePhaseChanged(newPhase); });
}

void PlayPrompt::OnGamePhaseChanged(GamePhase newPhase) {
    const bool menu = newPhase == GamePhase::MAIN_MENU;
    const bool over = newPhase == GamePhase::SUCCESS || newPhase == GamePhase::FAILURE;
    if (GameObject* panel = m_Panel) panel->SetActive(menu || over);
    // In other phases the panel is already hidden, so the old texts can stay.
    if (!menu && !over) return;
    // Stands in for the end screen, which credits the parked reward once it has shown it.
    if (over)
        if (CurrencyManager* wallet = CurrencyManager::Instance()) wallet->Refresh();
    if (Label* title = m_Title)
        title->SetText(menu ? "Level " + std::to_string(SaveManager::GetLevel())
                            : newPhase == GamePhase::SUCCESS ? "You win!" : "Try again");
    if (Label* hint = m_Hint) hint->SetText(menu ? "Tap to play" : "Tap to continue");
}

// Reads the phase from the manager at the moment of the tap. In a phase that is neither the menu
// nor a race's end the tap does nothing.
void PlayPrompt::OnTap() {
    FSMManager* flow = FSMManager::Instance();
    if (!flow) return;
    if (flow->CurrentPhase() == GamePhase::MAIN_MENU) {
        if (GeneralManager* general = GeneralManager::Instance()) general->PlayGame();
    } else if (flow->CurrentPhase() == GamePhase::SUCCESS || flow->CurrentPhase() == GamePhase::FAILURE) {
        flow->ChangePhase(GamePhase::RESET);
    }
}
