#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/data/DataRegistry.h"
#include "framework/data/RecordTypes.h"
#include "platform/core/Log.h"
#include "platform/io/DataFolder.h"

namespace QuilloPackages::Tool::Data {

/// The data store: registries of typed record lists (shipped configs, the player's progress), described by the
/// resource "Database/DatabaseInfo", read once at start-up and written back on demand. Lists handed out are
/// copies; their records are the store's own, so a change to a progress record is saved with the next write.
class Database {
public:
    Database() = delete;

    /// Reads the store once, then calls every queued callback (and onInitFinished) in order.
    static void Initialize(std::function<void()> onInitFinished);
    /// Queued until the store is initialised; called at once afterwards.
    static void Subscribe(std::function<void()> callback);
    static bool IsInit();
    /// Reads every registry with the masks (Json, Binary) given.
    static void Read(int options);
    /// Writes every loaded registry with the masks given (ParsingMasks), then saves the id counter.
    static void Write(int options);
    /// What Write(Force | JsonNBin) would change in the player's files, for one commit with other stores
    /// (DataFolder::CommitChanges); empty before the store is initialised. As a write does, it puts the id counter
    /// into the preferences. MarkWritten once they are committed.
    static std::vector<DataFolder::FileChange> PendingChanges();
    /// The changes of PendingChanges() are on disk: no list is dirty.
    static void MarkWritten();
    /// Writes (when asked) and forgets everything: the store is no longer initialised.
    static void Dispose(bool write);

    /// A fresh id for a new record.
    static int UniqueId();
    /// Raises the id counter to the largest id stored, so that no new record takes an id already in use.
    static void RefreshIds();
    static int IdCounter();

    /// A copy of the list of T (empty when there is none); with inheritance, the records of every list of the
    /// registry that are T. None when no registry serves T.
    template <class T> static std::optional<std::vector<std::shared_ptr<T>>> GetData(bool considerInheritance = false);
    /// The stored progress list of T, or null.
    template <class T> static DataList<T>* GetProgressInfo();
    /// A new progress record of type T in the store (its list made if needed), with a fresh id.
    template <class T> static std::shared_ptr<T> InstantiateProgress();
    /// The same, bound to config.
    template <class T>
    static std::shared_ptr<T> InstantiateProgress(const std::shared_ptr<typename T::ConfigType>& config);
    template <class T> static void RemoveProgress(const T& progress);
    /// The progress records of type P bound to the configs of their config type, one per config and in the
    /// configs' order: each config takes the stored record with its id, or a new one. A record whose config no
    /// longer exists is dropped (logged). None when there are no configs.
    template <class P> static std::optional<std::vector<std::shared_ptr<P>>> FillProgressData();

    /// The description entry of a record type, made when missing.
    static std::shared_ptr<DataListInfo> AddDataInfo(const std::string& fullName, const std::string& baseFullName);
    /// Adds the list to its registry unless a list of its type is there.
    static void AddDataList(std::unique_ptr<IDataList> list, const std::string& baseFullName);
    /// The registry of that base kind, or null.
    static DataRegistry* GetRegistry(const std::string& baseFullName);

private:
    template <class T> static const char* BaseOf() {
        return std::is_base_of_v<Config, T> ? Config::c_BaseFullName : Progress::c_BaseFullName;
    }
    static void LogDroppedProgress(const IDataList& list, size_t index, int configId);
};

template <class T> std::optional<std::vector<std::shared_ptr<T>>> Database::GetData(bool considerInheritance) {
    DataRegistry* registry = GetRegistry(BaseOf<T>());
    if (!registry) return std::nullopt;
    std::vector<std::shared_ptr<T>> found;
    if (!considerInheritance) {
        if (auto* list = dynamic_cast<DataList<T>*>(registry->List(T::FullName()))) found = list->data;
        return found;
    }
    for (const auto& [name, list] : registry->nameToData)
        for (size_t i = 0; i < list->Count(); ++i)
            if (auto record = std::dynamic_pointer_cast<T>(list->At(i))) found.push_back(std::move(record));
    return found;
}

template <class T> DataList<T>* Database::GetProgressInfo() {
    DataRegistry* registry = GetRegistry(Progress::c_BaseFullName);
    return registry ? dynamic_cast<DataList<T>*>(registry->List(T::FullName())) : nullptr;
}

template <class T> std::shared_ptr<T> Database::InstantiateProgress() {
    if (!GetProgressInfo<T>()) AddDataList(std::make_unique<DataList<T>>(), Progress::c_BaseFullName);
    DataList<T>* list = GetProgressInfo<T>();
    if (!list) return nullptr;
    return std::static_pointer_cast<T>(list->CreateInstance(UniqueId()));
}

template <class T>
std::shared_ptr<T> Database::InstantiateProgress(const std::shared_ptr<typename T::ConfigType>& config) {
    std::shared_ptr<T> progress = InstantiateProgress<T>();
    if (progress) progress->SetConfig(config);
    return progress;
}

template <class T> void Database::RemoveProgress(const T& progress) {
    if (DataList<T>* list = GetProgressInfo<T>()) list->Remove(progress.id);
}

template <class P> std::optional<std::vector<std::shared_ptr<P>>> Database::FillProgressData() {
    using C = typename P::ConfigType;
    const std::optional<std::vector<std::shared_ptr<C>>> configs = GetData<C>();
    if (!configs || configs->empty()) return std::nullopt;
    if (!GetProgressInfo<P>()) AddDataList(std::make_unique<DataList<P>>(), Progress::c_BaseFullName);
    DataList<P>* stored = GetProgressInfo<P>();
    if (!stored) return std::nullopt;

    // Bound by config id, so that reordered or inserted configs keep the progress made on them.
    std::vector<std::shared_ptr<P>> unbound = stored->data;
    std::vector<std::shared_ptr<P>> bound;
    for (const std::shared_ptr<C>& config : *configs) {
        const auto match = std::find_if(unbound.begin(), unbound.end(),
                                        [&](const auto& record) { return record->configId == config->id; });
        if (match != unbound.end()) {
            (*match)->SetConfig(config);
            bound.push_back(*match);
            unbound.erase(match);
        } else {
            bound.push_back(InstantiateProgress<P>(config));
        }
    }
    for (const std::shared_ptr<P>& orphan : unbound) {
        const auto at = std::find(stored->data.begin(), stored->data.end(), orphan);
        LogDroppedProgress(*stored, size_t(at - stored->data.begin()), orphan->configId);
    }
    std::erase_if(stored->data, [&](const auto& record) {
        return std::find(unbound.begin(), unbound.end(), record) != unbound.end();
    });
    return bound;
}

}  // namespace QuilloPackages::Tool::Data
