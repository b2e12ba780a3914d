#pragma once
#include <regex>
#include <string>
#include <vector>

#include "framework/localization/LocalizationTable.h"

namespace QuilloPackages::Tool {

/// Tells texts on screen that come from a table from those that come from none. A text comes from the table when
/// each of its lines (rich-text tags left out) is one of the table's texts, its "{0}" holes filled with anything;
/// lines without a letter (numbers, symbols), the numbers beside a text ("Level 3") and the given names (racers,
/// skins) need no key.
class TableTexts {
public:
    TableTexts(const LocalizationTable& table, std::vector<std::string> names);
    bool Covers(const std::string& shown) const;

private:
    std::vector<std::regex> m_Patterns;
    std::vector<std::string> m_Names;
};

/// One line for each key that a table lacks while another has it, and for each key a table holds twice.
std::vector<std::string> MissingKeys(const std::vector<const LocalizationTable*>& tables);

}  // namespace QuilloPackages::Tool
