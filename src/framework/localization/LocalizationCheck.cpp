#include "framework/localization/LocalizationCheck.h"

#include <algorithm>
#include <set>

namespace QuilloPackages::Tool {

namespace {
const std::regex c_Tags("<[^>]*>");
const std::regex c_Holes(R"(\\\{[0-9]+(:[^}]*)?\\\})");

std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

/// Any byte of a multi-byte character counts: accented letters and kana are letters.
bool HasLetter(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0x80 || std::isalpha(byte);
    });
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    const std::string plain = std::regex_replace(text, c_Tags, "");
    size_t start = 0;
    for (size_t end; (end = plain.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(Trim(plain.substr(start, end - start)));
    lines.push_back(Trim(plain.substr(start)));
    return lines;
}

std::string Escaped(const std::string& text) {
    static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
    return std::regex_replace(text, special, R"(\$&)");
}
}  // namespace

TableTexts::TableTexts(const LocalizationTable& table, std::vector<std::string> names) : m_Names(std::move(names)) {
    for (const LocalizationEntry& entry : table.m_Entries)
        for (const std::string& line : Lines(entry.m_Text)) {
            const std::string literal = std::regex_replace(line, std::regex(R"(\{[0-9]+(:[^}]*)?\})"), "");
            // A text that is only holes would pass anything off as translated.
            if (!HasLetter(literal)) continue;
            m_Patterns.emplace_back(std::regex_replace(Escaped(line), c_Holes, ".+?"));
        }
}

bool TableTexts::Covers(const std::string& shown) const {
    for (const std::string& line : Lines(shown)) {
        if (!HasLetter(line)) continue;
        if (std::find(m_Names.begin(), m_Names.end(), line) != m_Names.end()) continue;
        if (std::none_of(m_Patterns.begin(), m_Patterns.end(),
                         [&](const std::regex& pattern) { return std::regex_match(line, pattern); }))
            return false;
    }
    return true;
}

std::vector<std::string> MissingKeys(const std::vector<const LocalizationTable*>& tables) {
    std::vector<std::string> faults;
    std::set<std::string> every;
    for (const LocalizationTable* table : tables) {
        std::set<std::string> seen;
        for (const LocalizationEntry& entry : table->m_Entries) {
            if (!seen.insert(entry.m_Key).second)
                faults.push_back("localisation \"" + table->m_Language + "\": \"" + entry.m_Key + "\" has two texts");
            every.insert(entry.m_Key);
        }
    }
    for (const LocalizationTable* table : tables)
        for (const std::string& key : every)
            if (!table->Find(key))
                faults.push_back("localisation \"" + table->m_Language + "\": no text for \"" + key + "\"");
    return faults;
}

}  // namespace QuilloPackages::Tool
