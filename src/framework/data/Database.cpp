/*
 * Holds the data store in file-level state shared by the static methods: the description, one
 * registry per base kind, the parser and the queue of start-up callbacks. Initialize loads the
 * description, has Read fill the registries through the parser, raises the id counter to cover the
 * ids found, and only then runs the callbacks. Afterwards callers change the shared records in
 * place, and Write or PendingChanges hands each registry back to the parser. Dispose clears
 * everything but the callback queue, so that Initialize can load again.
 */
#include "framework/data/Database.h"

#include <algorithm>
#include <map>

#include "framework/data/DatabaseParser.h"
#include "framework/data/JsonHelper.h"
#include "framework/data/ParsingMasks.h"
#include "framework/data/SerializationHelper.h"
#include "platform/core/Resources.h"
#include "platform/math/Mathf.h"
#include "platform/prefs/PlayerPrefs.h"

namespace QuilloPackages::Tool::Data {
namespace {
std::optional<DatabaseInfo> s_Info;
// Keyed by base kind. Each registry keeps a raw pointer to its entry in s_Info, so registryInfo
// must neither grow nor go away while registries are in use.
std::map<std::string, std::unique_ptr<DataRegistry>> s_TypeToRegistry;
std::optional<DatabaseParser> s_Parser;
bool s_IsInit = false;
std::vector<std::function<void()>> s_OnInitFinishedCallbacks;

/// The shipped description; a missing or unreadable one leaves the store empty.
DatabaseInfo ReadInfo() {
    DatabaseInfo info;
    const std::string file =
        std::string(SerializationHelper::DatabaseInfoResource) + SerializationHelper::jsonExtension;
    const std::optional<std::string> text = Tech::JsonHelper::LoadText(Resources::Root() / file);
    if (!text) return info;
    std::string error;
    const std::optional<Json> json = SerializationHelper::Decode(*text, false, error);
    if (!json) {
        Debug::LogError(file + ": " + error + "; the data store is empty");
        return info;
    }
    std::vector<std::string> errors;
    RecordArchive reader(*json, "", errors);
    info.Visit(reader);
    for (const std::string& fault : errors) Debug::LogError(file + ": " + fault);
    return info;
}
}  // namespace

void Database::Initialize(std::function<void()> onInitFinished) {
    Subscribe(std::move(onInitFinished));
    if (s_IsInit) return;
    if (!s_Parser) s_Parser.emplace();
    if (!s_Info) {
        s_Info = ReadInfo();
        // Zero means no saved counter. Any other value replaces the shipped one, even a larger
        // one, and RefreshIds then raises it if stored ids are higher.
        if (const int saved = PlayerPrefs::GetInt(SerializationHelper::DatabaseId, 0); saved != 0)
            s_Info->IdCounter = saved;
    }
    Read(ParsingMasks::JsonNBin);
    // The counter is saved after the lists it counted; a crash in between must not hand out their ids again.
    RefreshIds();
    s_IsInit = true;
    // The flag is already set, so a callback that subscribes another has it run at once. Walking a
    // local vector keeps the loop valid even if a callback disposes the store and queues new ones.
    std::vector<std::function<void()>> callbacks = std::move(s_OnInitFinishedCallbacks);
    s_OnInitFinishedCallbacks.clear();
    for (const auto& callback : callbacks) callback();
}

void Database::Subscribe(std::function<void()> callback) {
    if (s_IsInit)
        callback();
    else
        s_OnInitFinishedCallbacks.push_back(std::move(callback));
}

bool Database::IsInit() { return s_IsInit; }

void Database::Read(int options) {
    if (!s_Info || !s_Parser) return;
    for (DataRegistryInfo& registryInfo : s_Info->registryInfo) {
        for (const std::shared_ptr<DataListInfo>& dataInfo : registryInfo.dataLists) {
            if (RecordTypes::Find(dataInfo->fullName)) continue;
            dataInfo->outDated = true;
            Debug::LogWarning("Data type " + dataInfo->fullName +
                              " is out dated and the deserialization of this is type now impossible");
        }
        std::unique_ptr<DataRegistry> registry = s_Parser->Read(registryInfo, options);
        // An empty registry stands in when the parser returns none, so that GetRegistry still
        // finds it and AddDataList can fill it.
        if (!registry) registry = std::make_unique<DataRegistry>();
        registry->info = &registryInfo;
        registry->dataType = registryInfo.baseFullname;
        // A second Read destroys the previous registry and its lists, so pointers from GetRegistry
        // or GetProgressInfo must not be kept across it.
        s_TypeToRegistry[registryInfo.baseFullname] = std::move(registry);
    }
}

void Database::Write(int options) {
    // s_IsInit also vouches for s_Info and s_Parser: Initialize fills both before setting it, and
    // Dispose clears all three together.
    if (!s_IsInit || s_TypeToRegistry.empty()) return;
    for (DataRegistryInfo& registryInfo : s_Info->registryInfo)
        if (DataRegistry* registry = GetRegistry(registryInfo.baseFullname))
            s_Parser->Write(registryInfo, *registry, options);
    PlayerPrefs::SetInt(SerializationHelper::DatabaseId, s_Info->IdCounter);
}

std::vector<DataFolder::FileChange> Database::PendingChanges() {
    std::vector<DataFolder::FileChange> changes;
    if (!s_IsInit) return changes;
    for (const DataRegistryInfo& registryInfo : s_Info->registryInfo)
        if (const DataRegistry* registry = GetRegistry(registryInfo.baseFullname))
            s_Parser->AppendChanges(registryInfo, *registry, changes);
    PlayerPrefs::SetInt(SerializationHelper::DatabaseId, s_Info->IdCounter);
    return changes;
}

void Database::MarkWritten() {
    if (!s_IsInit) return;
    for (const auto& [name, registry] : s_TypeToRegistry)
        for (const auto& [listName, list] : registry->nameToData)
            if (list->Info) list->Info->isDirty = false;
}

void Database::Dispose(bool write) {
    if (!s_IsInit) return;
    // Must come first: the lists are emptied next, and Write does nothing once s_IsInit is false.
    if (write) Write(ParsingMasks::Force | ParsingMasks::JsonNBin);
    for (auto& [name, registry] : s_TypeToRegistry)
        for (auto& [listName, list] : registry->nameToData) list->Dispose();
    s_TypeToRegistry.clear();
    s_Info.reset();
    s_Parser.reset();
    s_IsInit = false;
}

// A counter a hand-edited save put at the top stays there rather than wrapping to negative ids.
int Database::UniqueId() { return s_Info ? s_Info->IdCounter = Mathf::SaturatingAdd(s_Info->IdCounter, 1) : 0; }
int Database::IdCounter() { return s_Info ? s_Info->IdCounter : 0; }

// Configs and progress share one counter, which is never lowered here: at 10 with a largest stored
// id of 14 it becomes 14, and UniqueId then gives 15.
void Database::RefreshIds() {
    if (!s_Info) return;
    for (const auto& [name, registry] : s_TypeToRegistry)
        for (const auto& [listName, list] : registry->nameToData)
            for (size_t i = 0; i < list->Count(); ++i) s_Info->IdCounter = std::max(s_Info->IdCounter, list->At(i)->id);
}

DataRegistry* Database::GetRegistry(const std::string& baseFullName) {
    const auto found = s_TypeToRegistry.find(baseFullName);
    return found == s_TypeToRegistry.end() ? nullptr : found->second.get();
}

std::shared_ptr<DataListInfo> Database::AddDataInfo(const std::string& fullName, const std::string& baseFullName) {
    DataRegistry* registry = GetRegistry(baseFullName);
    if (!registry || !registry->info) return nullptr;
    for (const std::shared_ptr<DataListInfo>& dataInfo : registry->info->dataLists)
        if (dataInfo->fullName == fullName) {
            dataInfo->outDated = false;
            return dataInfo;
        }
    auto dataInfo = std::make_shared<DataListInfo>();
    dataInfo->fullName = fullName;
    // Takes the part after the last dot, looking no further than a backtick so that dots in type
    // arguments don't count: "A.Foo`1[[B.Bar]]" gives "Foo`1[[B.Bar]]". Without a dot, rfind's
    // npos + 1 wraps to 0 and the whole name is kept.
    dataInfo->Name = fullName.substr(fullName.rfind('.', fullName.find('`')) + 1);
    registry->info->dataLists.push_back(dataInfo);
    return dataInfo;
}

void Database::AddDataList(std::unique_ptr<IDataList> list, const std::string& baseFullName) {
    DataRegistry* registry = GetRegistry(baseFullName);
    // The list is destroyed on return here, which is why InstantiateProgress looks it up again and
    // may return null.
    if (!registry) return;
    list->Info = AddDataInfo(list->FullName(), baseFullName);
    const IDataList* present = registry->List(list->FullName());
    if (present && !(present->Info && present->Info->outDated)) return;
    registry->nameToData[list->FullName()] = std::move(list);
}

// The index counts from 0. FillProgressData logs before it erases, so the position still includes
// the records about to be dropped.
void Database::LogDroppedProgress(const IDataList& list, size_t index, int configId) {
    Debug::LogError((list.source.empty() ? list.FullName() : list.source) + ": /data/" + std::to_string(index) +
                    ": its config " + std::to_string(configId) + " no longer exists; the record is dropped");
}

}  // namespace QuilloPackages::Tool::Data
