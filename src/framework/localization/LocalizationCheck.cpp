/*
 * Turns the lines of a localization table that hold letters into regular expressions and tests
 * shown text against them line by line; a separate check compares the keys of several tables.
 * Table texts and shown texts both pass through Lines, so tags and outer blanks are gone from
 * either side before they are compared. The patterns are built once, in the constructor, so a
 * later change to the table needs a new TableTexts.
 */
#include "framework/localization/LocalizationCheck.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace QuilloPackages::Tool {

namespace {
// Compiled when first used, not at every start of the program: only the screen audit checks texts.
const std::regex& Tags() {
    static const std::regex tags("<[^>]*>");
    return tags;
}

// Meant for text that Escaped has already treated, hence the backslashes: by then "{0}" reads
// "\{0\}".
const std::regex& Holes() {
    static const std::regex holes(R"(\\\{[0-9]+(:[^}]*)?\\\})");
    return holes;
}

std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The lookahead leaves the blank after a number unconsumed, so in "10 20" that blank can still
// open the second match.
const std::regex& StandaloneNumber() {
    static const std::regex number(R"((^|\s)[+\-x]?[0-9][0-9.,]*[kKmMbB]?(?=\s|$))");
    return number;
}

/// Letters of the scripts the game is written in: Latin (accented too), Greek, Cyrillic, kana, CJK and Hangul;
/// punctuation, arrows and signs such as "✕" or "×" are not.
bool IsLetter(char32_t c) {
    if (c < 0x80) return std::isalpha(int(c)) != 0;
    if (c == 0xD7 || c == 0xF7) return false;
    return (c >= 0xC0 && c < 0x2000) || (c >= 0x3040 && c < 0xA000) || (c >= 0xAC00 && c < 0xD7B0) ||
           (c >= 0xFF21 && c < 0xFFA0);
}

bool HasLetter(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The shift keeps the lead byte's payload bits: for "é" (C3 A9), 0xC3 & 0x1F is 3, and
        // appending the six bits 0x29 gives 0xE9.
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t k = 1; k < length && i + k < text.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        if (IsLetter(c)) return true;
        i += length;
    }
    return false;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    // Tags go before the split, so a tag with a line break inside it does not cut a line in two.
    const std::string plain = std::regex_replace(text, Tags(), "");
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
            // For example "{0}/{1}" leaves "/", which has no letter, so it gets no pattern.
            const std::string literal = std::regex_replace(line, std::regex(R"(\{[0-9]+(:[^}]*)?\})"), "");
            // A text that is only holes would pass anything off as translated.
            if (!HasLetter(literal)) continue;
            // Escape first, or the inserted ".+?" would be escaped too. "Level {0}" becomes "Level
            // .+?", where the hole needs at least one character.
            m_Patterns.emplace_back(std::regex_replace(Escaped(line), Holes(), ".+?"));
        }
}

bool TableTexts::Covers(const std::string& shown) const {
    for (const std::string& line : Lines(shown)) {
        // A count beside a word ("Level 3", "Wins 10") is the word's text and a number.
        const std::string words = Trim(std::regex_replace(line, StandaloneNumber(), "$1"));
        if (!HasLetter(words)) continue;
        if (std::find(m_Names.begin(), m_Names.end(), line) != m_Names.end()) continue;
        // Both forms are needed: "Level 3" matches a table's "Level {0}" only as the whole line,
        // and a table's "Level" only once the number is gone.
        if (std::none_of(m_Patterns.begin(), m_Patterns.end(), [&](const std::regex& pattern) {
                return std::regex_match(line, pattern) || std::regex_match(words, pattern);
            }))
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
    // Runs after the first loop has seen all tables, since a key may first turn up in the last
    // one.
    for (const LocalizationTable* table : tables)
        for (const std::string& key : every)
            if (!table->Find(key))
                faults.push_back("localisation \"" + table->m_Language + "\": no text for \"" + key + "\"");
    return faults;
}

}  // namespace QuilloPackages::Tool
