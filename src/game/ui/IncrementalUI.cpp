/*
 * Fills the upgrade panel from the data of one category. Category is the only state that picks the
 * upgrade: Refresh looks its data up in the manager, hands it to the buy button and rewrites the
 * texts and tints. Awake ties Refresh to the main menu phase and to upgrade steps, so the panel
 * follows changes made elsewhere.
 */
#include "game/ui/IncrementalUI.h"

#include "framework/localization/Localization.h"
#include "game/flow/FSMManager.h"
#include "game/meta/IncrementalData.h"
#include "game/meta/IncrementalManager.h"
#include "game/ui/IncrementalButton.h"
#include "platform/core/Archive.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

void IncrementalUI::Refresh() {
    const IncrementalManager* upgrades = IncrementalManager::Instance();
    IncrementalMetaData* data = upgrades ? upgrades->DataFor(Category) : nullptr;
    // With no manager, or no data for the category, the panel keeps what it showed before.
    if (!data) return;
    if (IncrementalButton* button = m_BuyButton) button->Init(data);
    // The upgrade's data names its texts by their keys.
    if (Label* title = m_StatTitle) title->SetText(QuilloPackages::Tool::Localization::Translate(data->m_Title));
    if (Label* description = m_StatDescription)
        description->SetText(QuilloPackages::Tool::Localization::Translate(data->m_Description));
    const IncrementalFramework::IncrementalData* steps = data->m_Data;
    // The step text is skipped when the upgrade has no step record; the title, description and
    // tints do not depend on it.
    if (Label* step = m_StepText; step && steps)
        step->SetText(
            QuilloPackages::Tool::Localization::Format("Upgrade_Step", steps->GetStep(), steps->GetMaxStep()));
    for (const Ref<Image>& image : m_ColoringImages)
        if (Image* tinted = image) tinted->SetColor(data->m_Color);
    for (const Ref<Label>& text : m_ColoringTexts)
        if (Label* tinted = text) tinted->SetColor(data->m_Color);
}

void IncrementalUI::Awake() {
    m_PhaseSubscription = FSMManager::onGamePhaseChanged.Subscribe([this](GamePhase, GamePhase newPhase) {
        if (newPhase == GamePhase::MAIN_MENU) Refresh();
    });
    // A step gained changes the step text, which the buy button's own refresh does not touch.
    m_StepSubscription = IncrementalManager::OnLevelIncremented.Subscribe([this] { Refresh(); });
}

void IncrementalUI::ClickCategory(EIncrementalCategory value) {
    // Set before Refresh, which reads it to find the data.
    Category = value;
    Refresh();
}

void IncrementalUI::Visit(Archive& archive) {
    archive.Field("Category", Category);
    archive.Field("m_StatTitle", m_StatTitle);
    archive.Field("m_StatDescription", m_StatDescription);
    archive.Field("m_StepText", m_StepText);
    archive.Field("m_BuyButton", m_BuyButton);
    archive.Field("m_ColoringImages", m_ColoringImages);
    archive.Field("m_ColoringTexts", m_ColoringTexts);
}

REGISTER_COMPONENT(IncrementalUI)
