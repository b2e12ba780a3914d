#pragma once
#include <string>
#include <vector>

class WorldGenerator;

/// The cohorts that change what the level composer draws from; "" is the player without a cohort.
std::vector<std::string> ComposerCohorts();

/// Checks that the level data under the assets root meets the composer's needs at every level of the range for
/// every cohort of ComposerCohorts(), with the given generator's tuning: a usable rhythm pattern; at least two
/// usable chunks of every section kind a usable pattern names (a chunk never follows itself, and patterns run
/// into each other); two spawnable sky chunks when a sky run of two or more can be drawn; a course longer than
/// the first index that may receive it. Returns one line per shortfall, naming the level, the cohort and the need.
/// Reads the level from the saved progress and restores it.
std::vector<std::string> CheckComposerNeeds(const WorldGenerator& tuning, int fromLevel, int toLevel);
