#include "game/ui/OrdinalSuffix.h"

#include <cstdlib>

std::string_view EnglishOrdinalSuffix(int number) {
    const int lastTwo = std::abs(number) % 100;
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
