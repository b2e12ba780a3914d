/*
 * Pads by width, and a minus sign counts: -5 gives "-05".
 */
#include "game/flow/LevelNumberText.h"

#include <fmt/format.h>

std::string LevelNumberText(int level) { return fmt::format("{:03d}", level); }
