#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "framework/data/RecordArchive.h"
#include "platform/io/BoundedJson.h"

namespace QuilloPackages::Tech {

/// Records (types with `Visit(RecordArchive&)`) to and from pretty JSON files, and arrays wrapped in a record
/// with one member "array", as the platform's JSON utility needs for a top-level array.
namespace JsonHelper {
using Tool::Data::Json;
using Tool::Data::RecordArchive;

/// Writes (or, with append, adds to the end of) the file; false after a logged error.
bool SaveText(const std::filesystem::path& path, const std::string& text, bool append);
/// The file's text, or none when it is missing.
std::optional<std::string> LoadText(const std::filesystem::path& path);
/// Logs the faults of reading path.
void LogFaults(const std::string& source, const std::vector<std::string>& faults);

/// Reads the JSON text into value; faults (invalid JSON, members of the wrong kind) are logged naming source.
template <class T> bool Parse(const std::string& text, T& value, const std::string& source) {
    std::string error;
    const std::optional<Json> json = BoundedJson::Parse<Json>(text, error);
    std::vector<std::string> faults;
    if (!json)
        faults.push_back(error);
    else
        RecordArchive(*json, "", faults).Read(*json, value, "");
    LogFaults(source, faults);
    return json.has_value();
}

/// The array as the text of a record {"array": [...]}.
template <class T> std::string ToJsonArray(const std::vector<T>& array) {
    return Json{{"array", RecordArchive::ToJson(array)}}.dump(4);
}
/// The elements of a text that is itself a {"array": [...]} record.
template <class T>
std::vector<T> FromJsonArrayWithWrapper(const std::string& json, const std::string& source = "JSON array") {
    struct Wrapper {
        std::vector<T> array;
        void Visit(RecordArchive& archive) { archive.Field("array", array); }
    } wrapper;
    Parse(json, wrapper, source);
    return std::move(wrapper.array);
}
/// The elements of a bare JSON array.
template <class T> std::vector<T> FromJsonArray(const std::string& json, const std::string& source = "JSON array") {
    return FromJsonArrayWithWrapper<T>("{ \"array\": " + json + "}", source);
}

template <class T> bool Save(const std::filesystem::path& path, const T& item, bool append) {
    return SaveText(path, RecordArchive::ToJson(item).dump(4) + "\n", append);
}
template <class T> bool SaveArray(const std::filesystem::path& path, const std::vector<T>& array, bool append) {
    return SaveText(path, ToJsonArray(array) + "\n", append);
}
/// None when the file is missing or is not JSON (logged).
template <class T> std::optional<T> Load(const std::filesystem::path& path) {
    const std::optional<std::string> text = LoadText(path);
    T item{};
    if (!text || !Parse(*text, item, path.string())) return std::nullopt;
    return item;
}
/// Empty when the file is missing.
template <class T> std::vector<T> LoadArray(const std::filesystem::path& path) {
    const std::optional<std::string> text = LoadText(path);
    return text ? FromJsonArrayWithWrapper<T>(*text, path.string()) : std::vector<T>{};
}
}  // namespace JsonHelper

}  // namespace QuilloPackages::Tech
