/*
 * Sets a label's text from its key on enabling and again at each language change, which it hears
 * of only if a Localization instance exists when it is enabled.
 */
#include "framework/localization/LocalizedText.h"

#include "framework/localization/Localization.h"
#include "platform/core/Archive.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Label.h"

namespace QuilloPackages::Tool {

void LocalizedText::OnEnable() {
    if (Localization* loca = Localization::instance())
        m_LanguageChanged = loca->languageChanged.Subscribe([this] { Refresh(); });
    Refresh();
}

void LocalizedText::OnDisable() { m_LanguageChanged.Reset(); }

void LocalizedText::Visit(Archive& archive) { archive.Field("m_Key", m_Key); }

void LocalizedText::Refresh() {
    if (Label* label = GetComponent<Label>(); label && !m_Key.empty()) label->SetText(Localization::Translate(m_Key));
}

Label* Localize(Label* label, const std::string& key) {
    if (!label) return label;
    label->SetText(Localization::Translate(key));
    // If adding the component enables it at once, Refresh finds m_Key still empty and does
    // nothing; the text set directly above covers that case.
    auto* text = label->gameObject()->AddComponent<LocalizedText>();
    text->m_Key = key;
    return label;
}

}  // namespace QuilloPackages::Tool

using QuilloPackages::Tool::LocalizedText;
REGISTER_COMPONENT(LocalizedText)
