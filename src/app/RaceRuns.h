#pragma once
#include <optional>

#include <nlohmann/json.hpp>

class Engine;

/// `sim --races`: starts the game in the engine and lets the game's own flow run race after race (main menu,
/// play, race, end, next menu) until `races` have ended, printing one JSON line per race and a summary line.
/// A bot must be playing. A race that does not end within 300 s of game time is reported as a timeout and
/// reset, and the run goes on. With heldLevel every race is raced at that level, whatever the races before did to
/// it. Returns the process exit code: 1 when the game scene could not be assembled.
int RunRaces(Engine& engine, int races, std::optional<int> heldLevel = std::nullopt);

/// The wallet's balance, the coins still parked for an end screen included; 0 without a wallet.
int WalletBalance();
/// The upgrade steps bought, as saved: {"legs": N, "parachute": N}; empty without the upgrade records.
nlohmann::json SavedUpgrades();
