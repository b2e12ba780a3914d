#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "framework/persistence/SerializableDictionary.h"
#include "framework/persistence/Singleton.h"
#include "framework/persistence/TextConversion.h"

namespace QuilloPackages::Tech {

/// A keyed string store kept whole, as one JSON text, in the string preference product name + "_SAVE_";
/// every change rewrites that preference. Not the game's own SaveManager.
class SaveManager : public Singleton<SaveManager> {
public:
    static constexpr const char* c_SaveKey = "_SAVE_";

    void Init() override { RetreiveSaves(); }
    /// Reloads the entries from the preference (none when it is missing or unreadable, which is logged).
    void RetreiveSaves();
    void Save() const;

    void SetKey(const std::string& key, const std::string& value);
    /// The entry; empty when absent, which is logged as an error.
    std::string GetKey(const std::string& key) const;
    bool HasKey(const std::string& key) const { return m_Data.contains(key); }

    template <class T> void Set(const std::string& key, const T& value) { SetKey(key, ToText(value)); }
    /// The stored text read as a T, or defaultValue when the key is absent or the text is no T.
    template <class T> T Get(const std::string& key, const T& defaultValue) const {
        if (!HasKey(key)) return defaultValue;
        std::optional<T> value = FromText<T>(m_Data.at(key));
        return value ? *value : defaultValue;
    }

private:
    static std::string PreferenceKey();
    SaveDictionnary m_Data;
};

}  // namespace QuilloPackages::Tech
