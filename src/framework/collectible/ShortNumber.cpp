/*
 * Shortens a number by cutting its decimal text to three leading digits and choosing the suffix
 * from the digit count.
 */
#include "framework/collectible/ShortNumber.h"

#include <array>
#include <cmath>

#include <fmt/format.h>

namespace QuilloPackages::Tool::Collectible {
namespace {
constexpr std::array<const char*, 39> c_Suffixes{"",  "k", "m", "b", "t", "q", "Q", "u", "U", "s", "S", "p", "P",
                                                 "o", "O", "n", "N", "d", "D", "g", "G", "h", "H", "l", "L", "i",
                                                 "I", "j", "J", "c", "C", "x", "X", "w", "W", "y", "Y", "z", "Z"};
// Each suffix stands for three more digits.
constexpr size_t c_DigitsPerSuffix = 3;
constexpr int c_Letters = 26;

// Past the table, suffixes become letter pairs: index 39 gives "aa", 40 "ab" and 65 "ba".
std::string Suffix(size_t index) {
    if (index < c_Suffixes.size()) return c_Suffixes[index];
    const int past = int(index - c_Suffixes.size());
    return {char('a' + past / c_Letters), char('a' + past % c_Letters)};
}
}  // namespace

std::string ToShortString(double value) {
    if (value < 1) return "0";
    if (std::isinf(value)) return "Inf";
    const std::string digits = fmt::format("{:.0f}", std::round(value));
    if (digits.size() <= c_DigitsPerSuffix) return digits;
    const size_t leading = digits.size() % c_DigitsPerSuffix;
    // The rest is cut off, not rounded, and zeros stay: 1999 gives "1.99k" and 1000000 "1.00m".
    const std::string shortened =
        leading == 0 ? digits.substr(0, c_DigitsPerSuffix)
                     : digits.substr(0, leading) + "." + digits.substr(leading, c_DigitsPerSuffix - leading);
    // The minus 1 keeps a full group with the lower suffix: 123456 has 6 digits, 5 / 3 = 1, so
    // "123k".
    return shortened + Suffix((digits.size() - 1) / c_DigitsPerSuffix);
}

}  // namespace QuilloPackages::Tool::Collectible
