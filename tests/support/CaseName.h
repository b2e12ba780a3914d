#pragma once
#include <cctype>
#include <string>
#include <string_view>

/// A readable name for a parameterised case: letters and digits kept, every run of anything else one '_'
/// (test names allow nothing more); "none" when nothing is left.
inline std::string CaseName(std::string_view text) {
    std::string name;
    for (char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            name += c;
        else if (!name.empty() && name.back() != '_')
            name += '_';
    }
    while (!name.empty() && name.back() == '_') name.pop_back();
    return name.empty() ? "none" : name;
}
