#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "platform/core/Archive.h"

/// The phases of the race cycle. RESET is transient: it is always followed at once by MAIN_MENU.
enum class GamePhase : std::int32_t {
    MAIN_MENU = 0,  ///< a level, its racers and its start are set up; the menus show; nothing moves
    GAME = 1,       ///< the race runs
    SUCCESS = 2,    ///< the human racer's race ended in a win
    FAILURE = 3,    ///< the human racer's race ended in a loss
    RESET = 4,      ///< the race is torn down
    START = 5,      ///< the special race start plays
};

template <> struct EnumNames<GamePhase> {
    static constexpr std::array<std::string_view, 6> names{"MAIN_MENU", "GAME", "SUCCESS", "FAILURE", "RESET", "START"};
};
