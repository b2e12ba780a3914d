#pragma once
#include <filesystem>
#include <optional>
#include <string>

/// What every command shares: where data and assets live and how the run is seeded.
struct SessionOptions {
    std::optional<std::string> dataDir;
    std::optional<std::string> assetsDir;
    std::optional<int> seed;
    std::optional<std::string> cohort;
    /// Stored as the saved level before the scene starts.
    std::optional<int> level;
    std::optional<std::string> language;
    /// "available", "unavailable" or "fail".
    std::string rewarded = "available";
    /// "applies" or "none".
    std::string consent = "none";
    /// "none" or "placeholder".
    std::string ads = "none";
};

/// Prepares the process for a run: data folder and preferences, publisher services, assets folder (and
/// its layer names), language, seed and saved level. Returns false after printing one line when the data folder
/// cannot be used.
bool StartSession(const SessionOptions& options, bool headless);

/// Saves what is unsaved, removes a temporary data folder and resets the process-wide state.
void EndSession();

/// The assets folder: the option, else $TUMBLELEG_ASSETS, else the one near the executable, else the source tree's.
std::filesystem::path FindAssetsFolder(const std::optional<std::string>& option);

/// The assets of a game whose binary is in that folder: `../share/tumbleleg` when installed under a prefix,
/// else `../assets` or `assets` (a build folder in the checkout); none when neither exists.
std::optional<std::filesystem::path> AssetsFolderNear(const std::filesystem::path& executableFolder);

/// The picture of the window's icon for a game whose binary is in that folder: the installed hicolor icon under
/// the prefix, else the one the build drew beside the binary; none when neither exists.
std::optional<std::filesystem::path> WindowIconNear(const std::filesystem::path& executableFolder);
/// WindowIconNear of this process's binary, or an empty path.
std::filesystem::path FindWindowIcon();
