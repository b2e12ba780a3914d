#pragma once
#include <string>

/// The level as analytics name it: at least three digits, zero-padded (7 gives "007", 1234 stays "1234").
std::string LevelNumberText(int level);
