/*
 * Loads a string map from a single preference when the singleton is created, and writes the whole
 * map back after each SetKey.
 */
#include "framework/persistence/SaveManager.h"

#include <stdexcept>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/io/BoundedJson.h"
#include "platform/prefs/PlayerPrefs.h"

namespace QuilloPackages::Tech {

std::string SaveManager::PreferenceKey() { return Application::productName() + c_SaveKey; }

void SaveManager::RetreiveSaves() {
    // A missing preference reads as "{}", which gives an empty map without an error.
    const std::string text = PlayerPrefs::GetString(PreferenceKey(), "{}");
    std::string error;
    const std::optional<nlohmann::json> json = BoundedJson::Parse<nlohmann::json>(text, error);
    try {
        if (!json) throw std::runtime_error(error);
        m_Data.FromJson(*json);
    } catch (const std::exception& error) {
        // FromJson may throw halfway, for instance at a repeated key, with the earlier entries
        // already in the map.
        m_Data.clear();
        Debug::LogError("preference " + PreferenceKey() + ": " + error.what() + "; the keyed store starts empty");
    }
}

void SaveManager::Save() const { PlayerPrefs::SetString(PreferenceKey(), m_Data.ToJson().dump()); }

void SaveManager::SetKey(const std::string& key, const std::string& value) {
    m_Data[key] = value;
    Save();
}

std::string SaveManager::GetKey(const std::string& key) const {
    const auto found = m_Data.find(key);
    if (found != m_Data.end()) return found->second;
    // An entry stored as empty text gives the same result without the log; HasKey tells the two
    // apart.
    Debug::LogError("The given key '" + key + "' was not present in the dictionary.");
    return {};
}

}  // namespace QuilloPackages::Tech
