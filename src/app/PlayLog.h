#pragma once
#include <filesystem>

/// The folder of the play log: $XDG_STATE_HOME/tumbleleg, else ~/.local/state/tumbleleg; empty without either.
std::filesystem::path PlayLogFolder();

/// Keeps the last runs' logs in the folder: tumbleleg.log becomes tumbleleg.log.1 and so on, the oldest of
/// `runs` dropping out, then the log goes to a new tumbleleg.log there as well as to stderr. A folder that cannot
/// be written gets one warning line, and the game plays on logging to stderr only.
void StartPlayLog(const std::filesystem::path& folder, int runs = 3);
