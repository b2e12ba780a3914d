#include "app/PlayPrompt.h"

#include <string>

#include "game/flow/FSMManager.h"
#include "game/flow/GeneralManager.h"
#include "game/flow/SaveManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuild.h"

namespace {
// Under the publisher's panels, over the game.
constexpr int c_SortingOrder = 10;
const Color c_Outline{0.02f, 0.02f, 0.08f, 1};
constexpr float c_OutlineWidth = 5;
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
    m_Hint = UiBuild::AddText(UiBuild::Place(*panel->gameObject(), "Hint", {0.5f, 0}, {0, 420}, {1000, 160}),
                              "Tap to play", 80, Color::white);
    // Over the race's bright courses: a dark rim keeps the white text readable.
    for (Label* label : {m_Title.get(), m_Hint.get()}) label->SetOutline(c_Outline, c_OutlineWidth);
    m_Panel->SetActive(false);
    m_PhaseSubscription = FSMManager::onGamePhaseChanged.Subscribe(
        [this](GamePhase, GamePhase newPhase) { OnGamePhaseChanged(newPhase); });
}

void PlayPrompt::OnGamePhaseChanged(GamePhase newPhase) {
    const bool menu = newPhase == GamePhase::MAIN_MENU;
    if (GameObject* panel = m_Panel) panel->SetActive(menu);
    if (!menu) return;
    if (Label* title = m_Title) title->SetText("Level " + std::to_string(SaveManager::GetLevel()));
}

void PlayPrompt::OnTap() {
    FSMManager* flow = FSMManager::Instance();
    if (flow && flow->CurrentPhase() == GamePhase::MAIN_MENU)
        if (GeneralManager* general = GeneralManager::Instance()) general->PlayGame();
}
