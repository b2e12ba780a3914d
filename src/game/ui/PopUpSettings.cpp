/*
 * Connects menu buttons to one shared settings pop-up and to the language and consent services.
 * The first opening button to initialise instantiates the pop-up. Opening buttons initialised
 * after that find it through PopUpSettings::Instance(), the same route the closing and consent
 * buttons take to hide it. The language and consent buttons bring their caption or visibility up
 * to date in Refresh.
 */
#include "game/ui/PopUpSettings.h"

#include <algorithm>

#include "framework/localization/Localization.h"
#include "platform/core/Archive.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/ui/Label.h"
#include "publisher/PublisherSdk.h"

namespace QuilloPackages::Tech::SettingsMenu {

void SettingsButton::Initialize() {
    ButtonHandler::Initialize();
    if (PopUpSettings::Instance()) return;
    const GameObject* original = m_SettingsCanvasPrefab;
    if (!original) return;
    GameObject* made = Instantiate(original);
    // Stays empty when the template holds no PopUpSettings; clicks then do nothing unless an
    // instance exists.
    m_PopUpSettings = made->GetComponentInChildren<PopUpSettings>(true);
    if (PopUpSettings* popUp = m_PopUpSettings) popUp->Init();
}

void SettingsButton::OnButtonClicked() {
    // Every menu has its own button, but only the first made the pop-up: the others show that one.
    PopUpSettings* popUp = m_PopUpSettings ? m_PopUpSettings.get() : PopUpSettings::Instance();
    if (popUp) popUp->Show();
}

void SettingsButton::Visit(Archive& archive) { archive.Field("m_SettingsCanvasPrefab", m_SettingsCanvasPrefab); }

void CloseSettingsButton::OnButtonClicked() {
    if (PopUpSettings* popUp = PopUpSettings::Instance()) popUp->Hide();
}

void LanguageButton::Refresh() {
    ButtonHandler::Refresh();
    ShowLanguage();
}

void LanguageButton::OnButtonClicked() {
    Tool::Localization* loca = Tool::Localization::instance();
    if (!loca) return;
    const std::vector<std::string> languages = loca->Languages();
    // With an empty list next would be 0, and languages[0] would read past the end.
    if (languages.empty()) return;
    const auto current = std::find(languages.begin(), languages.end(), loca->CurrentLanguage());
    // The remainder wraps the last language to the first: with three languages, index 2 gives 3 %
    // 3 = 0. A current language that is not in the list also leads to index 0.
    const size_t next = current == languages.end() ? 0 : size_t(current - languages.begin() + 1) % languages.size();
    loca->SetLanguage(languages[next]);
    ShowLanguage();
}

void LanguageButton::ShowLanguage() {
    const Tool::Localization* loca = Tool::Localization::instance();
    // The key is built from the current language, "Language_French" for "French", so a click calls
    // this only after SetLanguage.
    if (Label* caption = gameObject()->GetComponentInChildren<Label>(); caption && loca)
        caption->SetText(Tool::Localization::Translate("Language_" + loca->CurrentLanguage()));
}

void WithdrawConsentButton::Refresh() {
    // The answer comes through a callback that may outlive the button, so it holds a Ref and tests
    // it instead of capturing this.
    PublisherSdk::RequestGdprApplicability([button = Ref<WithdrawConsentButton>(this)](bool applies) {
        if (WithdrawConsentButton* alive = button) alive->SetIsActive(applies);
    });
}

void WithdrawConsentButton::OnButtonClicked() {
    PublisherSdk::ShowGDPRSettings([] {});
    if (PopUpSettings* popUp = PopUpSettings::Instance()) popUp->Hide();
}

}  // namespace QuilloPackages::Tech::SettingsMenu

using QuilloPackages::Tech::SettingsMenu::CloseSettingsButton;
using QuilloPackages::Tech::SettingsMenu::LanguageButton;
using QuilloPackages::Tech::SettingsMenu::PopUpSettings;
using QuilloPackages::Tech::SettingsMenu::SettingsButton;
using QuilloPackages::Tech::SettingsMenu::WithdrawConsentButton;
REGISTER_COMPONENT(PopUpSettings)
REGISTER_COMPONENT(SettingsButton)
REGISTER_COMPONENT(CloseSettingsButton)
REGISTER_COMPONENT(LanguageButton)
REGISTER_COMPONENT(WithdrawConsentButton)
