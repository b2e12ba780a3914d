/*
 * Maps a mask's bits to a root folder and a file extension, and converts a JSON tree to and from
 * the bytes kept on disk.
 */
#include "framework/data/SerializationHelper.h"

#include "framework/data/ParsingMasks.h"
#include "platform/core/Resources.h"
#include "platform/io/BoundedJson.h"
#include "platform/io/DataFolder.h"

namespace QuilloPackages::Tool::Data::SerializationHelper {

std::filesystem::path Root(int mask) {
    return (mask & ParsingMasks::isPersistant) ? DataFolder::Current() : Resources::Root();
}

std::string Extension(int mask) { return (mask & ParsingMasks::Json) ? jsonExtension : binaryExtension; }

std::optional<Json> Decode(const std::string& bytes, bool binary, std::string& error) {
    return BoundedJson::Parse<Json>(bytes, error, binary);
}

std::string Encode(const Json& json, bool binary) {
    // With the replace handler, invalid UTF-8 in a string is written as U+FFFD; the default
    // handler would throw and the write would be lost.
    if (!binary) return json.dump(4, ' ', false, Json::error_handler_t::replace) + "\n";
    const std::vector<std::uint8_t> bytes = Json::to_cbor(json);
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace QuilloPackages::Tool::Data::SerializationHelper
