#pragma once
#include <string>
#include <vector>

/// Draws display names for the computer racers.
struct NicknamePicker {
    /// `count` distinct names drawn at random from the pool's distinct non-empty names, with the shared
    /// random generator. A pool too small is completed with "Racer 1", "Racer 2"… after one warning.
    static std::vector<std::string> Pick(const std::vector<std::string>& pool, int count);
};
