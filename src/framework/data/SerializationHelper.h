#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "framework/data/RecordArchive.h"

namespace QuilloPackages::Tool::Data {

/// Names and file operations of the data store.
namespace SerializationHelper {
constexpr const char* DatabaseId = "databaseId";
constexpr const char* Database = "Database/";
constexpr const char* Config = "Config/";
constexpr const char* Temp = "Temp/";
constexpr const char* Release = "Release/";
constexpr const char* binaryExtension = ".bytes";
constexpr const char* jsonExtension = ".json";
/// The resource that describes the store.
constexpr const char* DatabaseInfoResource = "Database/DatabaseInfo";

/// The folder files of that mask live under: the shipped resources, or the persistent data folder.
std::filesystem::path Root(int mask);
std::string Extension(int mask);
/// Decodes a list file: JSON text, or the binary form (CBOR) of the same tree. On failure returns none and
/// sets error to one line saying what is wrong.
std::optional<Json> Decode(const std::string& bytes, bool binary, std::string& error);
std::string Encode(const Json& json, bool binary);
}  // namespace SerializationHelper

}  // namespace QuilloPackages::Tool::Data
