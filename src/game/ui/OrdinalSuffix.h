#pragma once
#include <string>
#include <string_view>

/// The English ordinal suffix: "st", "nd", "rd" after a last digit 1, 2, 3 except in the teens (11th,
/// 112th), "th" otherwise.
std::string_view EnglishOrdinalSuffix(int number);

/// The position with its ordinal in the language in use ("2nd", "2e", "2位"): the table's text for the English
/// suffix's key ("UI_Rank_St", "UI_Rank_Nd", "UI_Rank_Rd", "UI_Rank_Th"), its "{0}" the number.
std::string LocalizedOrdinal(int number);
