#include "platform/prefs/PlayerPrefs.h"

#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <optional>
#include <system_error>
#include <variant>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/ProcessReset.h"
#include "platform/io/DataFolder.h"

namespace {
[[maybe_unused]] const bool c_PrefsReset = ProcessReset::Register(ProcessReset::Layer::Platform, &PlayerPrefs::Reset);
}  // namespace

namespace fs = std::filesystem;
using nlohmann::json;

namespace {
using Value = std::variant<int, float, std::string>;
using Values = std::map<std::string, Value, std::less<>>;

Values s_Values;
fs::path s_File;
bool s_Dirty = false;
// The last write error logged: a full disk would otherwise log the same line every frame.
std::string s_LastFailure;

template <class T> const T* Find(std::string_view key) {
    const auto it = s_Values.find(key);
    return it == s_Values.end() ? nullptr : std::get_if<T>(&it->second);
}

// Floats compare by bits so that NaN set twice is no change and -0 over 0 is one.
bool Same(const Value& a, const Value& b) {
    if (a.index() != b.index()) return false;
    if (const float* f = std::get_if<float>(&a))
        return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    return a == b;
}

void Store(std::string_view key, Value value) {
    const auto it = s_Values.find(key);
    if (it == s_Values.end()) {
        s_Values.emplace(std::string(key), std::move(value));
    } else if (Same(it->second, value)) {
        return;
    } else {
        it->second = std::move(value);
    }
    s_Dirty = true;
}

// JSON numbers cannot say NaN or infinity, so those floats are written as strings.
json FloatToJson(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    return double(value);
}

std::optional<float> FloatFromJson(const json& value) {
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        if (text == "NaN") return std::nanf("");
        if (text == "Infinity") return INFINITY;
        if (text == "-Infinity") return -INFINITY;
        return std::nullopt;
    }
    if (!value.is_number()) return std::nullopt;
    const double number = value.get<double>();
    if (std::fabs(number) > double(FLT_MAX)) return std::nullopt;
    return float(number);
}

std::optional<int> IntFromJson(const json& value) {
    if (value.is_number_unsigned()) {
        const std::uint64_t number = value.get<std::uint64_t>();
        if (number <= std::uint64_t(INT_MAX)) return int(number);
    } else if (value.is_number_integer()) {
        const std::int64_t number = value.get<std::int64_t>();
        if (number >= INT_MIN && number <= INT_MAX) return int(number);
    }
    return std::nullopt;
}

json Encode() {
    json root = json::object();
    for (const auto& [key, value] : s_Values) {
        if (const int* i = std::get_if<int>(&value))
            root[key] = {{"type", "int"}, {"value", *i}};
        else if (const float* f = std::get_if<float>(&value))
            root[key] = {{"type", "float"}, {"value", FloatToJson(*f)}};
        else
            root[key] = {{"type", "string"}, {"value", std::get<std::string>(value)}};
    }
    return root;
}

/// Fills values from root, or returns what is wrong with it.
std::string Decode(const json& root, Values& values) {
    if (!root.is_object()) return "the top level is not an object";
    for (auto it = root.begin(); it != root.end(); ++it) {
        const std::string where = "entry \"" + it.key() + "\"";
        const json& entry = it.value();
        if (!entry.is_object()) return where + " is not an object";
        const auto type = entry.find("type");
        const auto value = entry.find("value");
        if (type == entry.end() || !type->is_string()) return where + " has no \"type\" string";
        if (value == entry.end()) return where + " has no \"value\"";
        const std::string& typeName = type->get_ref<const std::string&>();
        if (typeName == "int") {
            const std::optional<int> number = IntFromJson(*value);
            if (!number) return where + " of type int has a value that is not a 32-bit integer";
            values.emplace(it.key(), *number);
        } else if (typeName == "float") {
            const std::optional<float> number = FloatFromJson(*value);
            if (!number) return where + " of type float has a value that is not a float";
            values.emplace(it.key(), *number);
        } else if (typeName == "string") {
            if (!value->is_string()) return where + " of type string has a value that is not a string";
            values.emplace(it.key(), value->get<std::string>());
        } else {
            return where + " has the unknown type \"" + typeName + "\"";
        }
    }
    return {};
}

// The player's file may be repairable by hand, so it is kept rather than overwritten by the next save.
void SetAside(const fs::path& file, const std::string& reason) {
    std::string error;
    const fs::path target = DataFolder::SetAside(file, error);
    if (target.empty())
        Debug::LogError("preferences file " + file.string() + " is corrupt (" + reason + ") and cannot be set aside (" +
                        error + "); starting from empty preferences");
    else
        Debug::LogError("preferences file " + file.string() + " is corrupt (" + reason + "); set aside as " +
                        target.string() + ", starting from empty preferences");
}

void Write() {
    if (s_File.empty()) return;
    // Strings that are not UTF-8 are written with replacement characters rather than failing the whole save.
    const std::string text = Encode().dump(2, ' ', false, json::error_handler_t::replace) + "\n";
    std::string error;
    if (DataFolder::WriteFileAtomic(s_File, text, error)) {
        s_Dirty = false;
        s_LastFailure.clear();
        return;
    }
    if (error == s_LastFailure) return;
    Debug::LogError("preferences not saved, they stay in memory: " + error);
    s_LastFailure = std::move(error);
}
}  // namespace

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    const int* value = Find<int>(key);
    return value ? *value : defaultValue;
}

void PlayerPrefs::SetInt(std::string_view key, int value) { Store(key, value); }

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    const float* value = Find<float>(key);
    return value ? *value : defaultValue;
}

void PlayerPrefs::SetFloat(std::string_view key, float value) { Store(key, value); }

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    const std::string* value = Find<std::string>(key);
    return value ? *value : std::string(defaultValue);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) { Store(key, std::string(value)); }

bool PlayerPrefs::HasKey(std::string_view key) { return s_Values.find(key) != s_Values.end(); }

void PlayerPrefs::DeleteKey(std::string_view key) {
    const auto it = s_Values.find(key);
    if (it == s_Values.end()) return;
    s_Values.erase(it);
    s_Dirty = true;
}

void PlayerPrefs::DeleteAll() {
    if (s_Values.empty()) return;
    s_Values.clear();
    s_Dirty = true;
}

void PlayerPrefs::Save() { Write(); }

void PlayerPrefs::Load(const fs::path& file) {
    Reset();
    s_File = file;
    std::error_code ec;
    if (!fs::exists(file, ec)) {
        if (ec) Debug::LogError("cannot read preferences file " + file.string() + ": " + ec.message());
        return;
    }
    std::string text;
    std::string error;
    if (!DataFolder::ReadFile(file, text, error)) {
        Debug::LogError(error + "; starting from empty preferences");
        return;
    }
    const json root = json::parse(text, nullptr, false);
    Values values;
    const std::string reason = root.is_discarded() ? "it is not valid JSON" : Decode(root, values);
    if (reason.empty())
        s_Values = std::move(values);
    else
        SetAside(file, reason);
}

void PlayerPrefs::SaveIfDirty() {
    if (s_Dirty) Write();
}

void PlayerPrefs::Reset() {
    s_Values.clear();
    s_File.clear();
    s_Dirty = false;
    s_LastFailure.clear();
}
