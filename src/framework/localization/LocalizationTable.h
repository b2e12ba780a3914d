#pragma once
#include <string>
#include <vector>

#include "platform/core/Archive.h"
#include "platform/core/ScriptableObject.h"

namespace QuilloPackages::Tool {

/// One translated text.
struct LocalizationEntry {
    std::string m_Key;
    std::string m_Text;
    void Visit(Archive& archive);
};

/// The texts of one language. Asset: {"type": "QuilloPackages::Tool::LocalizationTable", "m_Language": "fr",
/// "m_Entries": [{"m_Key": "UI_Level", "m_Text": "Niveau"}]}.
class LocalizationTable : public ScriptableObject {
public:
    /// Lower-case language code, as the system reports it ("en", "fr").
    std::string m_Language;
    std::vector<LocalizationEntry> m_Entries;

    /// The text of the key, or null.
    const std::string* Find(const std::string& key) const;

    void Visit(Archive& archive) override;
};

}  // namespace QuilloPackages::Tool
