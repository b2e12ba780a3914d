#pragma once
#include <filesystem>
#include <string>
#include <string_view>

/// The key-value preferences store: typed int, float and string values kept in memory and mirrored to one
/// JSON file. Each value keeps the type it was set with; a getter of another type answers its default.
/// Before Load (and after Reset) the values live in memory only.
class PlayerPrefs {
public:
    PlayerPrefs() = delete;

    /// The file's name in the data folder.
    static constexpr std::string_view c_FileName = "prefs.json";

    /// The int stored under key, or defaultValue if the key is missing or holds another type.
    static int GetInt(std::string_view key, int defaultValue = 0);
    /// Stores an int under key, replacing any value and type it had.
    static void SetInt(std::string_view key, int value);
    /// The float stored under key, or defaultValue if the key is missing or holds another type.
    static float GetFloat(std::string_view key, float defaultValue = 0.f);
    /// Stores a float under key, replacing any value and type it had; NaN and infinities survive a save.
    static void SetFloat(std::string_view key, float value);
    /// The string stored under key, or defaultValue if the key is missing or holds another type.
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    /// Stores a string under key, replacing any value and type it had.
    static void SetString(std::string_view key, std::string_view value);
    /// Whether key holds a value of any type.
    static bool HasKey(std::string_view key);
    /// Removes key; a missing key is ignored.
    static void DeleteKey(std::string_view key);
    /// Removes every key.
    static void DeleteAll();
    /// Writes every value to the file now; a failure is logged and the values stay in memory.
    static void Save();

    /// Engine start-up: replaces the values in memory with those of file and saves to it from now on.
    /// A missing file gives empty preferences. A file with faults is set aside under a timestamped name and logged,
    /// and its usable entries are kept; a file that cannot be read (or set aside) is never saved over: the values
    /// live in memory only.
    static void Load(const std::filesystem::path& file);
    /// Engine end of frame, pause, focus loss and quit: saves if anything changed since the last save. After a
    /// failed write it waits 1, 2, 4 … calls (at most 600) before it tries again; the failure is logged once.
    static void SaveIfDirty();
    /// The file the values are saved to; empty when they are not saved (before Load, or a file that must be kept).
    static const std::filesystem::path& File();
    /// The text a save would write now.
    static std::string PendingText();
    /// Someone else wrote PendingText() to File() (a commit of several files at once).
    static void MarkSaved();
    /// Drops every value and forgets the file, as if the process had just started.
    static void Reset();
};
