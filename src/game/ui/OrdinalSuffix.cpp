/*
 * Picks the English ordinal suffix of a number and uses it to choose the localized text.
 */
#include "game/ui/OrdinalSuffix.h"

#include <cstdlib>

#include "framework/localization/Localization.h"

std::string_view EnglishOrdinalSuffix(int number) {
    const int lastTwo = std::abs(number) % 100;
    // The teens are tested before the last digit: 112 gives 12 and "th", while 122 gives 22, then
    // 2 and "nd".
    if (lastTwo >= 11 && lastTwo <= 13) return "th";
    switch (lastTwo % 10) {
        case 1:
            return "st";
        case 2:
            return "nd";
        case 3:
            return "rd";
        default:
            return "th";
    }
}

std::string LocalizedOrdinal(int number) {
    const std::string_view suffix = EnglishOrdinalSuffix(number);
    std::string key = "UI_Rank_";
    // Raises the first letter to upper case to match the table's keys: "nd" gives "UI_Rank_Nd".
    key += char(suffix[0] - 'a' + 'A');
    key += suffix[1];
    return QuilloPackages::Tool::Localization::Format(key, number);
}
