/*
 * Keeps typed values in one in-memory map and moves them to and from one JSON file per key.
 * Whatever needs the map goes through Cache, which fills it from the folder when it is not loaded;
 * setters then change only the map, while deletions also touch the files at once. ForceSave
 * encodes the whole map and unloads it, so the next access reads the files again. Reads are strict
 * about type: a value comes back only as the type it was stored with.
 */
#include "framework/persistence/BinaryPrefs.h"

#include <map>
#include <variant>

#include "platform/core/Log.h"
#include "platform/io/BoundedJson.h"
#include "platform/io/DataFolder.h"

namespace QuilloPackages::Tech {
namespace {

// A record kept as JSON beside the name of its C++ type, so that GetClassJson can refuse to hand
// it out as another type.
struct ClassValue {
    std::string typeName;
    nlohmann::json value;
};
using Value = std::variant<std::string, int, bool, float, double, ClassValue>;
// The names a file gives its value's type, in the variant's order.
constexpr const char* c_TypeNames[] = {"string", "int", "bool", "float", "double", "class"};

// No map means not loaded yet; an empty map means loaded with nothing stored. Cache and ForceSave
// depend on the difference.
std::optional<std::map<std::string, Value>> s_DataToSave;

std::string FileOf(const std::string& key) { return key + BinaryPrefs::c_Extension; }

nlohmann::json Encode(const Value& value) {
    // The variant's index picks the name: an int has index 1 and is written as "int". A new
    // alternative therefore needs its name at the same position in c_TypeNames, and a branch in
    // Decode.
    nlohmann::json file{{"type", c_TypeNames[value.index()]}};
    std::visit(
        [&](const auto& held) {
            if constexpr (std::is_same_v<std::decay_t<decltype(held)>, ClassValue>) {
                file["class"] = held.typeName;
                file["value"] = held.value;
            } else {
                file["value"] = held;
            }
        },
        value);
    return file;
}

// Checks the JSON kind before converting, because get<int>() alone would quietly turn 2.5 into 2.
// A whole number is accepted for float and double.
template <class T> std::optional<Value> As(const nlohmann::json& value) {
    if constexpr (std::is_same_v<T, std::string>) {
        if (!value.is_string()) return std::nullopt;
    } else if constexpr (std::is_same_v<T, bool>) {
        // Has to come before the integral branch: bool is an integral type too, and true would
        // fail the integer test there.
        if (!value.is_boolean()) return std::nullopt;
    } else if constexpr (std::is_integral_v<T>) {
        if (!value.is_number_integer()) return std::nullopt;
    } else if (!value.is_number()) {
        return std::nullopt;
    }
    return Value(value.get<T>());
}

// Gives none for an unknown type name, a missing field or a value of the wrong kind; ReadKey then
// treats the file as unreadable.
std::optional<Value> Decode(const nlohmann::json& file) {
    if (!file.is_object() || !file.contains("value") || !file.contains("type") || !file.at("type").is_string())
        return std::nullopt;
    const std::string type = file.at("type");
    const nlohmann::json& value = file.at("value");
    if (type == "string") return As<std::string>(value);
    if (type == "int") return As<int>(value);
    if (type == "bool") return As<bool>(value);
    if (type == "float") return As<float>(value);
    if (type == "double") return As<double>(value);
    if (type == "class" && file.contains("class") && file.at("class").is_string())
        return Value(ClassValue{file.at("class"), value});
    return std::nullopt;
}

// Each step runs only if the one before it succeeded, so error holds the reason of the first that
// failed when the log line is put together.
std::optional<Value> ReadKey(const std::string& key) {
    if (!DataFolder::Exists(FileOf(key))) {
        Debug::LogError("You're trying to load data from a not exiting file");
        return std::nullopt;
    }
    const std::filesystem::path path = DataFolder::Current() / FileOf(key);
    std::string text, error;
    std::optional<Value> value;
    if (DataFolder::ReadFile(path, text, error)) {
        const std::optional<nlohmann::json> file = BoundedJson::Parse<nlohmann::json>(text, error);
        if (file) value = Decode(*file);
        if (file && !value) error = "not a stored value";
    }
    if (value) return value;
    // The next save of the key would overwrite what may be repaired by hand: keep the file aside.
    std::string renameError;
    const std::filesystem::path aside = DataFolder::SetAside(path, renameError);
    Debug::LogError(
        FileOf(key) + ": " + error + "; " +
        (aside.empty() ? "it cannot be set aside (" + renameError + ")" : "set aside as " + aside.string()) +
        ", the key is skipped");
    return value;
}

std::vector<std::string> StoredKeys() {
    std::vector<std::string> keys;
    const std::string extension = BinaryPrefs::c_Extension;
    // The size test leaves out a file named just ".quillosave", whose key would be empty.
    // "coins.quillosave" has 16 characters, the extension 11, so the key is the first 5.
    for (const std::string& file : DataFolder::ListFiles("", false))
        if (file.size() > extension.size() && file.ends_with(extension))
            keys.push_back(file.substr(0, file.size() - extension.size()));
    return keys;
}

// The returned reference holds only until the map is dropped or replaced by ForceSave, Reset or
// DeleteAll; fetch it anew after those.
std::map<std::string, Value>& Cache() {
    if (!s_DataToSave) {
        s_DataToSave.emplace();
        for (const std::string& key : StoredKeys())
            if (std::optional<Value> value = ReadKey(key)) s_DataToSave->emplace(key, std::move(*value));
    }
    return *s_DataToSave;
}

void AddKey(const std::string& key, Value value) { Cache()[key] = std::move(value); }

template <class T> T Get(const std::string& key, const T& defaultValue) {
    const auto found = Cache().find(key);
    if (found == Cache().end()) return defaultValue;
    // No conversion between types: a value saved with SetInt and read with GetFloat logs the
    // mismatch and gives the default.
    if (const T* held = std::get_if<T>(&found->second)) return *held;
    Debug::LogError("The type saved on this key doesn't match.");
    return defaultValue;
}
}  // namespace

// The type of the argument selects the variant's alternative, and with it the type name the file
// will carry.
void BinaryPrefs::SetString(const std::string& key, const std::string& value) { AddKey(key, value); }
void BinaryPrefs::SetInt(const std::string& key, int value) { AddKey(key, value); }
void BinaryPrefs::SetBool(const std::string& key, bool value) { AddKey(key, value); }
void BinaryPrefs::SetFloat(const std::string& key, float value) { AddKey(key, value); }
void BinaryPrefs::SetDouble(const std::string& key, double value) { AddKey(key, value); }

// T is deduced from defaultValue, so the default's type decides which alternative Get looks for.
std::string BinaryPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    return Get(key, defaultValue);
}
int BinaryPrefs::GetInt(const std::string& key, int defaultValue) { return Get(key, defaultValue); }
bool BinaryPrefs::GetBool(const std::string& key, bool defaultValue) { return Get(key, defaultValue); }
float BinaryPrefs::GetFloat(const std::string& key, float defaultValue) { return Get(key, defaultValue); }
double BinaryPrefs::GetDouble(const std::string& key, double defaultValue) { return Get(key, defaultValue); }

void BinaryPrefs::SetClassJson(const std::string& key, const char* typeName, nlohmann::json value) {
    AddKey(key, ClassValue{typeName, std::move(value)});
}

std::optional<nlohmann::json> BinaryPrefs::GetClassJson(const std::string& key, const char* typeName) {
    const auto found = Cache().find(key);
    if (found == Cache().end()) return std::nullopt;
    const ClassValue* held = std::get_if<ClassValue>(&found->second);
    // The names are compared as text. They come from typeid, so renaming a record type can make
    // its saved values count as a mismatch.
    if (!held || held->typeName != typeName) {
        LogTypeMismatch();
        return std::nullopt;
    }
    return held->value;
}

void BinaryPrefs::LogNotSerializable() { Debug::LogError("You're class must be serializable to be saved"); }
void BinaryPrefs::LogTypeMismatch() { Debug::LogError("The type saved on this key doesn't match."); }

bool BinaryPrefs::HasKey(const std::string& key, bool hardCheck) {
    // The two answers can differ: a new key that was set but not yet saved is in the cache and has
    // no file.
    return hardCheck ? DataFolder::Exists(FileOf(key)) : Cache().contains(key);
}

// Both copies have to go: a remaining file would bring the key back at the next load, and a
// remaining cache entry would write the file again at the next save.
void BinaryPrefs::DeleteKey(const std::string& key) {
    if (DataFolder::Exists(FileOf(key))) DataFolder::DeleteFile(FileOf(key));
    Cache().erase(key);
}

void BinaryPrefs::DeleteAll() {
    for (const std::string& key : StoredKeys()) DataFolder::DeleteFile(FileOf(key));
    // An empty map rather than none: unsaved values go as well, and the cache counts as loaded, so
    // the next access does not list the folder.
    s_DataToSave.emplace();
    Debug::Log("Binary Prefs deleted");
}

void BinaryPrefs::ForceSave() {
    // Without a loaded map there is no change to write.
    if (!s_DataToSave) return;
    for (const auto& [key, value] : *s_DataToSave) DataFolder::WriteTextAtomic(FileOf(key), Encode(value).dump());
    s_DataToSave.reset();
}

void BinaryPrefs::OnFocusChanged(bool isFocusOn) {
    // An empty map has nothing to write, since DeleteKey and DeleteAll remove the files
    // themselves.
    if (!isFocusOn && s_DataToSave && !s_DataToSave->empty()) ForceSave();
}

void BinaryPrefs::Reset() { s_DataToSave.reset(); }

}  // namespace QuilloPackages::Tech
