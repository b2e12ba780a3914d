/*
 * Turns a registry's lists into files and back, with either one file per list or one atlas file
 * for the whole registry. Read settles on a single mask from the reading params and passes it to
 * ReadList or ReadAtlas, while Write takes its masks from the writing params. The mask's bits
 * decide root folder, extension and encoding together, so a file has to be named and decoded with
 * the same mask. The isDirty flag links the two directions: faults in a player's list file set it,
 * and a completed write clears it.
 */
#include "framework/data/DatabaseParser.h"

#include <system_error>

#include <fmt/format.h>

#include "framework/data/ParsingMasks.h"
#include "framework/data/RecordTypes.h"
#include "framework/data/SerializationHelper.h"
#include "platform/core/Log.h"
#include "platform/io/DataFolder.h"

namespace fs = std::filesystem;

namespace QuilloPackages::Tool::Data {
namespace {
// The parts after the root are joined as plain strings, so info.parsingInfo.path must bring its
// own trailing slash, as Temp/ and Release/ do. With path "Lists/", version "Temp/", name "A.B"
// and the Json bit set, the result is ROOT/Lists/Temp/A.B.json.
fs::path ListFile(const DataRegistryInfo& info, const char* version, const std::string& fullName, int mask) {
    return SerializationHelper::Root(mask) /
           (info.parsingInfo.path + version + fullName + SerializationHelper::Extension(mask));
}

// An atlas has no Temp/ or Release/ copy; it has one path, which WriteAtlas replaces in place.
fs::path AtlasFile(const DataRegistryInfo& info, int mask) {
    return SerializationHelper::Root(mask) /
           (info.parsingInfo.path + info.parsingInfo.fileName + SerializationHelper::Extension(mask));
}

// The error_code overload keeps a failing file system query from throwing; such a file then counts
// as absent.
bool Exists(const fs::path& file) {
    std::error_code ec;
    return fs::is_regular_file(file, ec);
}

/// "; set aside as NEW" for a damaged file of the player's, kept for repair rather than overwritten by the next
/// write; nothing for a shipped file, which the game never writes.
std::string SetAside(const fs::path& file, int mask) {
    if (!(mask & ParsingMasks::isPersistant)) return {};
    std::string renameError;
    const fs::path aside = DataFolder::SetAside(file, renameError);
    return aside.empty() ? "; it cannot be set aside (" + renameError + ")" : "; set aside as " + aside.string();
}

/// The decoded file, or none after one logged error.
std::optional<Json> Load(const fs::path& file, int mask, const std::string& fallback) {
    std::string bytes, error;
    std::optional<Json> json;
    if (DataFolder::ReadFile(file, bytes, error))
        json = SerializationHelper::Decode(bytes, !(mask & ParsingMasks::Json), error);
    if (json) return json;
    // Building this message also acts on the disk: SetAside renames a player's damaged file while
    // the text is put together.
    Debug::LogError(file.string() + ": " + error + SetAside(file, mask) + "; " + fallback);
    return std::nullopt;
}

/// Reads the list from json; false when a record or field had to be left out. A player's file with such faults is
/// set aside (one line), and the list is marked for writing so that what did load gets a file again.
bool ReadInto(IDataList& list, const Json& json, const fs::path& file, int mask, const std::string& fallback) {
    std::vector<std::string> errors;
    list.Read(json, errors);
    list.source = file.string();
    if (errors.empty()) return true;
    if (!(mask & ParsingMasks::isPersistant)) {
        // A shipped file stays where it is, so each fault gets its own line and the list is not
        // marked dirty.
        for (const std::string& error : errors) Debug::LogError(file.string() + ": " + error);
        return false;
    }
    // The first fault is quoted in full and the others are only counted: three errors give " (and
    // 2 more faults)".
    const std::string more = errors.size() > 1 ? fmt::format(" (and {} more faults)", errors.size() - 1) : "";
    Debug::LogError(file.string() + ": " + errors.front() + more + SetAside(file, mask) + "; " + fallback);
    if (list.Info) list.Info->isDirty = true;
    return false;
}

bool WriteFile(const fs::path& file, const Json& json, int mask) {
    std::string error;
    // Binary means that the Json bit is absent, so a mask with both format bits (3) is encoded as
    // JSON, which matches the extension that Extension picks.
    if (DataFolder::WriteFileAtomic(file, SerializationHelper::Encode(json, !(mask & ParsingMasks::Json)), error))
        return true;
    Debug::LogError(error);
    return false;
}

// The order of params is the order of preference. Returning 0 for "none" is unambiguous, because a
// usable mask has at least one format bit and one place bit set.
int FirstUsable(const std::vector<int>& params, int mask) {
    for (int candidate : params)
        if (ParsingMasks::Usable(candidate, mask)) return candidate;
    return 0;
}
}  // namespace

std::unique_ptr<DataRegistry> DatabaseParser::Read(DataRegistryInfo& info, int readingMask) const {
    // Adding Runtime supplies the place bit, so callers need to pass only a format. A readingMask
    // of 1 (Json) becomes 5: params 6 (Binary and Runtime) share no format bit and are passed
    // over, while 37 (Json, Runtime, isPersistant) is taken.
    const int params = FirstUsable(info.parsingInfo.readingParams, readingMask | ParsingMasks::Runtime);
    if (params == 0) return nullptr;
    auto registry = std::make_unique<DataRegistry>();
    if (params & ParsingMasks::isAtlas) {
        ReadAtlas(info, *registry, params);
        return registry;
    }
    for (const std::shared_ptr<DataListInfo>& dataInfo : info.dataLists) {
        if (dataInfo->outDated) continue;
        // A null list leaves its name out of nameToData, which differs from an entry holding an
        // empty list.
        if (std::unique_ptr<IDataList> list = ReadList(info, dataInfo, params))
            registry->nameToData[dataInfo->fullName] = std::move(list);
    }
    return registry;
}

std::unique_ptr<IDataList> DatabaseParser::ReadList(const DataRegistryInfo& info,
                                                    const std::shared_ptr<DataListInfo>& dataInfo, int params) const {
    const fs::path temp = ListFile(info, SerializationHelper::Temp, dataInfo->fullName, params);
    const fs::path release = ListFile(info, SerializationHelper::Release, dataInfo->fullName, params);
    const bool hasTemp = Exists(temp), hasRelease = Exists(release);
    const RecordType* type = RecordTypes::Find(dataInfo->fullName);
    // Null is kept for an unknown type or a list with no file at all. Once either file exists a
    // list is returned, even if nothing in it could be read.
    if (!type || (!hasTemp && !hasRelease)) return nullptr;
    std::unique_ptr<IDataList> list = type->makeList();
    list->Info = dataInfo;
    // Temp/ holds the latest write when a crash came before its move to Release/; it counts only when it reads whole.
    if (hasTemp)
        if (std::optional<Json> json =
                Load(temp, params, hasRelease ? "reading " + release.string() : "the list starts empty")) {
            const std::string fallback = hasRelease ? "reading " + release.string() : "the rest of the list is loaded";
            // A Temp/ file with faults is good enough only when there is no Release/ file to turn
            // to; otherwise control falls through and the same list object is read again from
            // Release/.
            if (ReadInto(*list, *json, temp, params, fallback) || !hasRelease) return list;
        }
    if (hasRelease)
        if (std::optional<Json> json = Load(release, params, "the list starts empty"))
            ReadInto(*list, *json, release, params, "the rest of the list is loaded");
    return list;
}

void DatabaseParser::Write(DataRegistryInfo& info, DataRegistry& registry, int writingMask) const {
    for (int params : info.parsingInfo.writingParams) {
        if (!ParsingMasks::Usable(params, writingMask | ParsingMasks::Runtime)) continue;
        // Format and place bits come from params alone, so they fix the file's name and encoding,
        // while the caller's higher bits, such as Force or asTempVersion, are added. Params 37
        // with a writingMask of 135 give 37 | 128 = 165.
        const int mask = params | (writingMask & ~ParsingMasks::Any);
        if (mask & ParsingMasks::isAtlas) {
            WriteAtlas(info, registry, mask);
            continue;
        }
        for (auto& [name, list] : registry.nameToData)
            if ((mask & ParsingMasks::Force) || (list->Info && list->Info->isDirty)) WriteList(*list, info, mask);
    }
}

void DatabaseParser::AppendChanges(const DataRegistryInfo& info, const DataRegistry& registry,
                                   std::vector<DataFolder::FileChange>& changes) const {
    // Both formats are accepted here, so the writing params alone decide which files are produced.
    // Nothing is written in this method and isDirty stays as it is; the caller gets only the list
    // of changes.
    const int writingMask = ParsingMasks::Force | ParsingMasks::JsonNBin | ParsingMasks::Runtime;
    for (int params : info.parsingInfo.writingParams) {
        if (!ParsingMasks::Usable(params, writingMask) || !(params & ParsingMasks::isPersistant)) continue;
        const bool binary = !(params & ParsingMasks::Json);
        if (params & ParsingMasks::isAtlas) {
            Json atlas = Json::object();
            for (const auto& [name, list] : registry.nameToData) atlas[name] = list->Write();
            changes.push_back({AtlasFile(info, params), SerializationHelper::Encode(atlas, binary)});
            continue;
        }
        for (const auto& [name, list] : registry.nameToData) {
            changes.push_back({ListFile(info, SerializationHelper::Release, list->FullName(), params),
                               SerializationHelper::Encode(list->Write(), binary)});
            // ReadList looks in Temp/ first, so an older copy left there would hide the Release/
            // file from this commit. The missing content stands for the file's removal.
            changes.push_back({ListFile(info, SerializationHelper::Temp, list->FullName(), params), std::nullopt});
        }
    }
}

void DatabaseParser::WriteList(IDataList& list, const DataRegistryInfo& info, int mask) const {
    const fs::path temp = ListFile(info, SerializationHelper::Temp, list.FullName(), mask);
    // A write that fails or is meant for Temp/ only ends here with isDirty still set, so a later
    // full write picks the list up again.
    if (!WriteFile(temp, list.Write(), mask) || (mask & ParsingMasks::asTempVersion)) return;
    std::string error;
    // If the move fails, the new content remains under Temp/, where ReadList finds it first, and
    // the list stays dirty.
    if (!DataFolder::RenameFileAtomic(temp, ListFile(info, SerializationHelper::Release, list.FullName(), mask),
                                      error)) {
        Debug::LogError(error);
        return;
    }
    if (list.Info) list.Info->isDirty = false;
}

void DatabaseParser::ReadAtlas(const DataRegistryInfo& info, DataRegistry& registry, int params) const {
    const fs::path file = AtlasFile(info, params);
    if (!Exists(file)) return;
    // The full params are passed here, so a player's atlas that cannot be decoded at all is set
    // aside as one file.
    const std::optional<Json> atlas = Load(file, params, "the registry starts empty");
    if (!atlas) return;
    for (const std::shared_ptr<DataListInfo>& dataInfo : info.dataLists) {
        const RecordType* type = RecordTypes::Find(dataInfo->fullName);
        // A list the atlas does not contain gets no entry in the registry.
        if (!type || dataInfo->outDated || !atlas->contains(dataInfo->fullName)) continue;
        std::unique_ptr<IDataList> list = type->makeList();
        list->Info = dataInfo;
        // Dropping isPersistant stops ReadInto from setting the whole atlas aside for faults in
        // one list, since the file also holds the others. Params 53 become 21: faults are then
        // logged one by one and the list is not marked dirty.
        ReadInto(*list, atlas->at(dataInfo->fullName), file, params & ~ParsingMasks::isPersistant,
                 "the rest of the list is loaded");
        registry.nameToData[dataInfo->fullName] = std::move(list);
    }
}

void DatabaseParser::WriteAtlas(const DataRegistryInfo& info, const DataRegistry& registry, int mask) const {
    Json atlas = Json::object();
    for (const auto& [name, list] : registry.nameToData) atlas[name] = list->Write();
    // The flags are cleared only after the file is in place; a failed write leaves them as they
    // were, so the changes still count as unsaved.
    if (!WriteFile(AtlasFile(info, mask), atlas, mask)) return;
    for (const auto& [name, list] : registry.nameToData)
        if (list->Info) list->Info->isDirty = false;
}

}  // namespace QuilloPackages::Tool::Data
