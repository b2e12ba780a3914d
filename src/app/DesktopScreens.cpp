/*
 * Builds three overlays on one canvas, each as a visible panel and a controlling component on a
 * holder object of its own, so that hiding the panel does not switch the component off. The holder
 * is inactive while the component gets its panel and is switched on at the end, so that it does
 * not start with empty fields. The two menus share a card builder, which turns a list of choices
 * into buttons whose callbacks lead to the component or straight to quitting.
 */
#include "app/DesktopScreens.h"

#include <functional>
#include <string>

#include "app/ScreenParts.h"
#include "framework/localization/Localization.h"
#include "game/flow/RacePause.h"
#include "game/ui/FirstRunHint.h"
#include "game/ui/QuitQuestion.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuild.h"

using namespace UiBuild;
using namespace ScreenParts;
using QuilloPackages::Tool::Localization;

namespace {
// Over the race's screens (5), under the shop (20) and the settings pop-up (30) that the pause menu opens.
constexpr int c_DesktopSortingOrder = 25;
const Color c_Backdrop{0, 0, 0, 0.6f};
const Color c_Card{0.11f, 0.12f, 0.18f, 0.96f};
const Color c_QuitColor{0.9f, 0.25f, 0.3f, 1};
constexpr float c_CardWidth = 760, c_ButtonHeight = 150, c_ButtonGap = 40, c_TitleHeight = 220;
constexpr float c_TitleSize = 72, c_ButtonTextSize = 64, c_HintTextSize = 56;

// Looks the text up once, while the panel is being built. Without a Localization instance the key
// itself is shown.
std::string Text(const std::string& key) {
    const Localization* loca = Localization::instance();
    return loca ? loca->GetTranslation(key) : key;
}

// One button of a card. The lists below fill it by position, so the order of the fields matters;
// isBack is last so that ordinary entries can leave it out.
struct Choice {
    const char* name;
    const char* textKey;
    Color color;
    std::function<void()> onClick;
    /// The focus starts on it, and Esc or B press it.
    bool isBack = false;
};

/// A dimmed screen that catches every tap, with a card of a title and a column of buttons.
GameObject* BuildCardPanel(GameObject& canvas, const char* name, const char* titleKey,
                           const std::vector<Choice>& choices) {
    GameObject* panel = PanelObject(canvas, name);
    AddImage(panel->GetComponent<RectTransform>(), c_Backdrop);
    // Each button takes its own height plus one gap. Four choices give 220 + 4 * 190 + 40 = 1020,
    // two give 640.
    const float height = c_TitleHeight + float(choices.size()) * (c_ButtonHeight + c_ButtonGap) + c_ButtonGap;
    RectTransform* card = Place(*panel, "Card", {0.5f, 0.5f}, {0, 0}, {c_CardWidth, height});
    AddImage(card, c_Card);
    OutlinedText(Place(*card->gameObject(), "Title", {0.5f, 1}, {0, -40}, {c_CardWidth - 60, 140}), Text(titleKey),
                 c_TitleSize);
    // Offsets run down from the card's top edge: -220 for the first button, then -410, -600 and
    // -790 in a card of four.
    float y = -c_TitleHeight;
    for (const Choice& choice : choices) {
        Button* button =
            AddButton(Place(*card->gameObject(), choice.name, {0.5f, 1}, {0, y}, {c_CardWidth - 160, c_ButtonHeight}),
                      "", c_ButtonTextSize, choice.color, choice.onClick);
        OutlinedText(Stretch(*button->gameObject(), "Label"), Text(choice.textKey), c_ButtonTextSize);
        if (choice.isBack) {
            button->gameObject()->AddComponent<DefaultFocus>();
            button->gameObject()->AddComponent<BackAction>();
        }
        y -= c_ButtonHeight + c_ButtonGap;
    }
    return panel;
}

void BuildPauseMenu(GameObject& canvas) {
    GameObject* holder = GameObject::Create("RacePause");
    holder->SetActive(false);
    auto* pause = holder->AddComponent<RacePause>();
    Ref<RacePause> self(pause);
    // Wraps a RacePause method as a click callback. The callback outlives this function, so it
    // holds the Ref by value, and it tests it at each click: once the component is gone, a press
    // does nothing.
    auto call = [self](void (RacePause::*action)()) {
        return [self, action] {
            if (RacePause* p = self) (p->*action)();
        };
    };
    pause->m_Menu = BuildCardPanel(canvas, "PauseMenu", "UI_Paused",
                                   {{"Resume", "UI_Resume", c_ContinueColor, call(&RacePause::Resume), true},
                                    {"Settings", "UI_Settings", c_SkipColor, call(&RacePause::OpenSettings)},
                                    {"MainMenu", "UI_MainMenu", c_SkipColor, call(&RacePause::QuitToMainMenu)},
                                    {"Quit", "UI_Quit", c_QuitColor, [] { Application::Quit(); }}});
    holder->SetActive(true);
}

void BuildQuitQuestion(GameObject& canvas) {
    GameObject* holder = GameObject::Create("QuitQuestion");
    holder->SetActive(false);
    auto* question = holder->AddComponent<QuitQuestion>();
    Ref<QuitQuestion> self(question);
    question->m_Panel = BuildCardPanel(canvas, "QuitQuestionPanel", "UI_QuitQuestion",
                                       {{"Cancel", "UI_Cancel", c_SkipColor,
                                         [self] {
                                             if (QuitQuestion* q = self) q->Cancel();
                                         },
                                         true},
                                        {"Quit", "UI_Quit", c_QuitColor, [] { Application::Quit(); }}});
    holder->SetActive(true);
}

void BuildFirstRunHint(GameObject& canvas) {
    GameObject* holder = GameObject::Create("FirstRunHint");
    holder->SetActive(false);
    auto* hint = holder->AddComponent<FirstRunHint>();
    RectTransform* panel = Place(canvas, "FirstRunHintPanel", {0.5f, 0}, {0, 420}, {1000, 200});
    Image* backdrop = AddImage(panel, c_Backdrop);
    backdrop->SetRaycastTarget(false);  // the press that walks goes through it
    hint->m_Panel = panel->gameObject();
    // Insets of 30 and 20 leave the text 940 by 160 of the 1000 by 200 panel. It starts empty, for
    // the component to fill.
    hint->m_Text = OutlinedText(Stretch(*panel->gameObject(), "Text", {30, 20}, {-30, -20}), "", c_HintTextSize);
    holder->SetActive(true);
}
}  // namespace

void BuildDesktopScreens() {
    GameObject* canvas = GameObject::Create("DesktopScreens");
    canvas->AddComponent<Canvas>()->SetSortingOrder(c_DesktopSortingOrder);
    // Later panels are drawn over earlier ones on the same canvas, which puts the quit question
    // above the pause menu.
    BuildFirstRunHint(*canvas);
    BuildPauseMenu(*canvas);
    BuildQuitQuestion(*canvas);
}
