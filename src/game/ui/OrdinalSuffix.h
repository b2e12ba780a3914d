#pragma once
#include <string_view>

/// The English ordinal suffix: "st", "nd", "rd" after a last digit 1, 2, 3 except in the teens (11th,
/// 112th), "th" otherwise.
std::string_view EnglishOrdinalSuffix(int number);
