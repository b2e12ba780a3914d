/*
 * Holds the key and text pairs of one language and finds a text by scanning them in order.
 */
#include "framework/localization/LocalizationTable.h"

namespace QuilloPackages::Tool {

void LocalizationEntry::Visit(Archive& archive) {
    archive.Field("m_Key", m_Key);
    archive.Field("m_Text", m_Text);
}

// The match is exact, and the first of repeated keys wins. The result points into m_Entries, so it
// is valid only until that vector changes.
const std::string* LocalizationTable::Find(const std::string& key) const {
    for (const LocalizationEntry& entry : m_Entries)
        if (entry.m_Key == key) return &entry.m_Text;
    return nullptr;
}

void LocalizationTable::Visit(Archive& archive) {
    archive.Field("m_Language", m_Language);
    archive.Field("m_Entries", m_Entries);
}

}  // namespace QuilloPackages::Tool

using QuilloPackages::Tool::LocalizationTable;
REGISTER_ASSET(LocalizationTable)
