#pragma once
#include <string>

namespace QuilloPackages::Tool::Collectible {

/// A price in at most three digits and a suffix: 1234 gives "1.23k", 45678 "45.6k"; below 1, "0".
std::string ToShortString(double value);

}  // namespace QuilloPackages::Tool::Collectible
