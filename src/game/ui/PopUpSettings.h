#pragma once
#include "framework/settings/SettingsHandler.h"
#include "game/ui/View.h"

class GameObject;

namespace QuilloPackages::Tech::SettingsMenu {

/// The settings pop-up's screen.
class PopUpSettings : public View<PopUpSettings> {};

/// Opens the settings pop-up. The first button makes the pop-up from its template; every button shows it.
class SettingsButton : public ButtonHandler {
public:
    /// The pop-up's template; borrowed.
    Ref<GameObject> m_SettingsCanvasPrefab;

    void Initialize() override;
    void OnButtonClicked() override;
    void Visit(Archive& archive) override;

private:
    Ref<PopUpSettings> m_PopUpSettings;
};

class CloseSettingsButton : public ButtonHandler {
public:
    void OnButtonClicked() override;
};

/// Shows the language in use in its own words and switches to the next of the localisation's languages; the
/// choice is kept for the next starts.
class LanguageButton : public ButtonHandler {
public:
    void Refresh() override;
    void OnButtonClicked() override;

private:
    void ShowLanguage();
};

/// Opens the publisher's consent settings; its row shows only where the consent rules apply.
class WithdrawConsentButton : public ButtonHandler {
public:
    void Refresh() override;
    void OnButtonClicked() override;
};

}  // namespace QuilloPackages::Tech::SettingsMenu
