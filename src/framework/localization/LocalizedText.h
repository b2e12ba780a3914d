#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

class Label;

namespace QuilloPackages::Tool {

/// Keeps the label beside it showing its key's text in the language in use, also after the player switches
/// languages.
class LocalizedText : public Component {
public:
    std::string m_Key;

    void OnEnable() override;
    void OnDisable() override;
    void Visit(Archive& archive) override;

private:
    void Refresh();
    Subscription m_LanguageChanged;
};

/// Gives the label its key's text and keeps it translated; returns the label.
Label* Localize(Label* label, const std::string& key);

}  // namespace QuilloPackages::Tool
