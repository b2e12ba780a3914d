#pragma once
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>

#include <nlohmann/json.hpp>

namespace QuilloPackages::Tech {

/// A per-key file store in the persistent data folder: one file KEY.quillosave per key, holding one value with
/// its type. Values live in a cache that is loaded from the files on first use and written back (and dropped)
/// on ForceSave or when the application loses focus; between those, changes are in memory only.
/// Each file is replaced atomically, so a crash during a save leaves the old value or the new one.
class BinaryPrefs {
public:
    BinaryPrefs() = delete;

    /// Ends the name of every file of the store.
    static constexpr const char* c_Extension = ".quillosave";

    static void SetString(const std::string& key, const std::string& value);
    static void SetInt(const std::string& key, int value);
    static void SetBool(const std::string& key, bool value);
    static void SetFloat(const std::string& key, float value);
    static void SetDouble(const std::string& key, double value);
    /// Stores a copy of a record that converts to and from JSON; any other type stores nothing and logs an error.
    template <class T> static void SetClass(const std::string& key, const T& value);

    /// The value under key, or defaultValue when the key is missing or holds another type (which is logged).
    static std::string GetString(const std::string& key, const std::string& defaultValue);
    static int GetInt(const std::string& key, int defaultValue);
    static bool GetBool(const std::string& key, bool defaultValue);
    static float GetFloat(const std::string& key, float defaultValue);
    static double GetDouble(const std::string& key, double defaultValue);
    /// None when the key is missing or holds another type (which is logged).
    template <class T> static std::optional<T> GetClass(const std::string& key);

    /// hardCheck: whether the key's file exists; otherwise whether the cache holds the key.
    static bool HasKey(const std::string& key, bool hardCheck);
    static void DeleteKey(const std::string& key);
    /// Deletes every .quillosave file of the data folder and empties the cache.
    static void DeleteAll();
    /// Writes every cached value to its file, then drops the cache (the next access reads the files again).
    static void ForceSave();
    /// The application's focus notification: a loss of focus saves what the cache holds.
    static void OnFocusChanged(bool isFocusOn);
    /// Drops the cache unsaved, as if the process had just started (tests, a new data folder).
    static void Reset();

private:
    static void SetClassJson(const std::string& key, const char* typeName, nlohmann::json value);
    static std::optional<nlohmann::json> GetClassJson(const std::string& key, const char* typeName);
    static void LogNotSerializable();
    static void LogTypeMismatch();
};

template <class T> void BinaryPrefs::SetClass(const std::string& key, const T& value) {
    if constexpr (std::is_constructible_v<nlohmann::json, const T&>)
        SetClassJson(key, typeid(T).name(), nlohmann::json(value));
    else
        LogNotSerializable();
}

template <class T> std::optional<T> BinaryPrefs::GetClass(const std::string& key) {
    static_assert(std::is_constructible_v<nlohmann::json, const T&>, "a stored record converts to and from JSON");
    std::optional<nlohmann::json> json = GetClassJson(key, typeid(T).name());
    if (!json) return std::nullopt;
    try {
        return json->get<T>();
    } catch (const nlohmann::json::exception&) {
        LogTypeMismatch();
        return std::nullopt;
    }
}

}  // namespace QuilloPackages::Tech
