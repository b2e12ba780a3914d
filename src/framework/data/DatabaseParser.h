#pragma once
#include <filesystem>
#include <memory>

#include "framework/data/DataRegistry.h"
#include "platform/io/DataFolder.h"

namespace QuilloPackages::Tool::Data {

/// Reads and writes a registry's files. A list lives at ROOT/PATH/Temp/NAME.EXT and ROOT/PATH/Release/NAME.EXT;
/// ROOT is the shipped resources or the persistent data folder, EXT ".json" or ".bytes", NAME the record type's
/// full name. Every write replaces its file atomically (temporary file, flush, rename) and a list written for
/// good is then moved from Temp/ to Release/, so a crash leaves a whole file under one name or the other.
/// Reading prefers Temp/ (written last) and falls back to Release/ when it is unreadable.
class DatabaseParser {
public:
    /// The registry read with the first reading params usable with readingMask at run time; null when none is.
    std::unique_ptr<DataRegistry> Read(DataRegistryInfo& info, int readingMask) const;
    /// Writes the dirty lists (every list with Force) with each writing params usable with writingMask at run time.
    void Write(DataRegistryInfo& info, DataRegistry& registry, int writingMask) const;
    /// What a forced write of the registry's player files would change, as one commit's changes: each list's file
    /// under Release/ (and its Temp/ copy gone, so that no older write is read instead).
    void AppendChanges(const DataRegistryInfo& info, const DataRegistry& registry,
                       std::vector<DataFolder::FileChange>& changes) const;

private:
    std::unique_ptr<IDataList> ReadList(const DataRegistryInfo& info, const std::shared_ptr<DataListInfo>& dataInfo,
                                        int params) const;
    void WriteList(IDataList& list, const DataRegistryInfo& info, int mask) const;
    void ReadAtlas(const DataRegistryInfo& info, DataRegistry& registry, int params) const;
    void WriteAtlas(const DataRegistryInfo& info, const DataRegistry& registry, int mask) const;
};

}  // namespace QuilloPackages::Tool::Data
