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

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/ProcessReset.h"
#include "platform/io/BoundedJson.h"
#include "platform/io/DataFolder.h"

namespace {
// Exists for its initializer, which registers Reset during static initialization; nothing reads
// the value.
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
// Whether the last write failed: a full disk would otherwise log the same line and retry every frame.
bool s_Failing = false;
// Frames the automatic save still waits before it tries a failed write again, and the wait after the next failure.
int s_RetryWait = 0;
int s_NextRetryWait = 1;
// A failing disk is tried again after 1, 2, 4 … frames, at most about ten seconds apart.
constexpr int c_MaxRetryWait = 600;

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
        // The key is copied into an owned string only when the entry is new.
        s_Values.emplace(std::string(key), std::move(value));
    } else if (Same(it->second, value)) {
        return;
    } else {
        it->second = std::move(value);
    }
    // Reached only after an insert or a replacement; an equal value has returned above and causes
    // no write.
    s_Dirty = true;
}

// JSON numbers cannot say NaN or infinity, so those floats are written as strings.
json FloatToJson(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // Every float fits a double exactly, so a finite value reads back as the same float.
    return double(value);
}

std::optional<float> FloatFromJson(const json& value) {
    if (value.is_string()) {
        // Accepts just the three spellings FloatToJson writes; other text makes the entry invalid.
        const std::string& text = value.get_ref<const std::string&>();
        if (text == "NaN") return std::nanf("");
        if (text == "Infinity") return INFINITY;
        if (text == "-Infinity") return -INFINITY;
        return std::nullopt;
    }
    if (!value.is_number()) return std::nullopt;
    const double number = value.get<double>();
    // Checked before narrowing, because converting a double outside float's range is undefined:
    // 1e39 is refused, as FLT_MAX is about 3.4e38.
    if (std::fabs(number) > double(FLT_MAX)) return std::nullopt;
    return float(number);
}

std::optional<int> IntFromJson(const json& value) {
    // Hand-edited files and other tools write 3 as 3.0; a fraction is no integer.
    if (value.is_number_float()) {
        const double number = value.get<double>();
        if (number >= double(INT_MIN) && number <= double(INT_MAX) && std::trunc(number) == number) return int(number);
    } else if (value.is_number_unsigned()) {
        const std::uint64_t number = value.get<std::uint64_t>();
        if (number <= std::uint64_t(INT_MAX)) return int(number);
    } else if (value.is_number_integer()) {
        const std::int64_t number = value.get<std::int64_t>();
        if (number >= INT_MIN && number <= INT_MAX) return int(number);
    }
    return std::nullopt;
}

json Encode() {
    // The type is stored beside the value because JSON alone would not keep int and float apart.
    // An int 3 under "lives" becomes "lives": {"type": "int", "value": 3}.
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

/// What is wrong with one entry, or nothing when it was added to values.
std::string DecodeEntry(const std::string& key, const json& entry, Values& values) {
    const std::string where = "entry \"" + key + "\"";
    if (!entry.is_object()) return where + " is not an object";
    const auto type = entry.find("type");
    const auto value = entry.find("value");
    if (type == entry.end() || !type->is_string()) return where + " has no \"type\" string";
    if (value == entry.end()) return where + " has no \"value\"";
    const std::string& typeName = type->get_ref<const std::string&>();
    if (typeName == "int") {
        const std::optional<int> number = IntFromJson(*value);
        if (!number) return where + " of type int has a value that is not a 32-bit integer";
        values.emplace(key, *number);
    } else if (typeName == "float") {
        const std::optional<float> number = FloatFromJson(*value);
        if (!number) return where + " of type float has a value that is not a float";
        values.emplace(key, *number);
    } else if (typeName == "string") {
        if (!value->is_string()) return where + " of type string has a value that is not a string";
        values.emplace(key, value->get<std::string>());
    } else {
        return where + " has the unknown type \"" + typeName + "\"";
    }
    return {};
}

/// Fills values from root with every usable entry; returns what is wrong with the others (the first fault and how
/// many there are), or nothing.
std::string Decode(const json& root, Values& values) {
    if (!root.is_object()) return "the top level is not an object";
    std::string first;
    int faults = 0;
    for (auto it = root.begin(); it != root.end(); ++it) {
        std::string fault = DecodeEntry(it.key(), it.value(), values);
        if (fault.empty()) continue;
        if (faults++ == 0) first = std::move(fault);
    }
    if (faults > 1) first += fmt::format(" (and {} more entries)", faults - 1);
    return first;
}

// The player's file may be repairable by hand, so it is kept rather than overwritten by the next save.
void SetAside(const fs::path& file, const std::string& reason, size_t kept) {
    std::string error;
    const fs::path target = DataFolder::SetAside(file, error);
    const std::string rest =
        kept == 0 ? "starting from empty preferences" : fmt::format("the other {} entries are kept", kept);
    if (target.empty()) {
        // Saving now would overwrite the only copy: run on what was read and leave the file alone.
        s_File.clear();
        Debug::LogError("preferences file " + file.string() + " is corrupt (" + reason + ") and cannot be set aside (" +
                        error + "); " + rest + ", and nothing is saved over it");
    } else {
        Debug::LogError("preferences file " + file.string() + " is corrupt (" + reason + "); set aside as " +
                        target.string() + ", " + rest);
    }
}

std::string FileText() {
    // Strings that are not UTF-8 are written with replacement characters rather than failing the whole save.
    return Encode().dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

void Saved() {
    s_Dirty = false;
    if (s_Failing) Debug::Log("preferences saved again to " + s_File.string());
    s_Failing = false;
    s_RetryWait = 0;
    s_NextRetryWait = 1;
}

void Write() {
    if (s_File.empty()) return;
    std::string error;
    if (DataFolder::WriteFileAtomic(s_File, FileText(), error)) return Saved();
    s_RetryWait = s_NextRetryWait;
    s_NextRetryWait = std::min(s_NextRetryWait * 2, c_MaxRetryWait);
    if (s_Failing) return;
    s_Failing = true;
    Debug::LogError("preferences not saved, they stay in memory and the save is tried again: " + error);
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
    // A deletion has to reach the file too, or the key would come back with the next Load.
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
        if (!ec) return;
        // Whatever is there is still the player's: it must not be replaced by defaults.
        s_File.clear();
        Debug::LogError("cannot look for preferences file " + file.string() + ": " + ec.message() +
                        "; running on defaults, nothing is saved over it");
        return;
    }
    std::string text;
    std::string error;
    if (!DataFolder::ReadFile(file, text, error)) {
        s_File.clear();
        Debug::LogError(error + "; running on defaults, nothing is saved over it");
        return;
    }
    std::string reason;
    const std::optional<json> root = BoundedJson::Parse<json>(text, reason);
    Values values;
    if (root) reason = Decode(*root, values);
    s_Values = std::move(values);
    if (reason.empty()) return;
    SetAside(file, reason, s_Values.size());
    // What was kept has no file any more until the next save.
    s_Dirty = !s_Values.empty();
}

const fs::path& PlayerPrefs::File() { return s_File; }

std::string PlayerPrefs::PendingText() { return FileText(); }

void PlayerPrefs::MarkSaved() { Saved(); }

void PlayerPrefs::SaveIfDirty() {
    if (!s_Dirty) return;
    if (s_RetryWait > 0) {
        --s_RetryWait;
        return;
    }
    Write();
}

void PlayerPrefs::Reset() {
    s_Values.clear();
    s_File.clear();
    s_Dirty = false;
    s_Failing = false;
    s_RetryWait = 0;
    s_NextRetryWait = 1;
}
