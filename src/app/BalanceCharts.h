#pragma once
#include <filesystem>
#include <vector>

struct BalanceLine;

/// Draws the balance table as PNG charts in `folder` (win rate, race duration and coins by level for each skill,
/// and the chunk mix by band of five levels) and returns the files written; each file it cannot write is
/// named in one error line and left out.
std::vector<std::filesystem::path> WriteBalanceCharts(const std::vector<BalanceLine>& lines,
                                                      const std::filesystem::path& folder);
