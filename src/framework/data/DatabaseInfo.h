#pragma once
#include <memory>
#include <string>
#include <vector>

#include "framework/data/RecordArchive.h"

namespace QuilloPackages::Tool::Data {

/// One list of a registry: its record type and file name, and whether it is to be written or is obsolete.
struct DataListInfo {
    std::string fullName;
    std::string Name;
    bool isDirty = false;
    /// Its record type no longer exists: it is neither read nor written.
    bool outDated = false;
    void Visit(RecordArchive& archive) {
        archive.Field("fullName", fullName);
        archive.Field("Name", Name);
        archive.Field("isDirty", isDirty);
        archive.Field("outDated", outDated);
    }
};

/// Where a registry's files live (below the resources or the data folder) and the masks to try, in order.
struct ParsingInfo {
    std::string path;
    std::string fileName;
    std::vector<int> readingParams;
    std::vector<int> writingParams;
    void Visit(RecordArchive& archive) {
        archive.Field("path", path);
        archive.Field("fileName", fileName);
        archive.Field("readingParams", readingParams);
        archive.Field("writingParams", writingParams);
    }
};

/// A registry: the lists of the records of one base kind (configs or progress).
struct DataRegistryInfo {
    std::string baseFullname;
    std::string targetEditorAssembly;
    bool autoRefreshDataTypes = false;
    ParsingInfo parsingInfo;
    /// Shared with the lists that were read, which keep their own entry up to date.
    std::vector<std::shared_ptr<DataListInfo>> dataLists;
    void Visit(RecordArchive& archive) {
        archive.Field("baseFullname", baseFullname);
        archive.Field("targetEditorAssembly", targetEditorAssembly);
        archive.Field("autoRefreshDataTypes", autoRefreshDataTypes);
        archive.Field("parsingInfo", parsingInfo);
        archive.Field("dataLists", dataLists);
    }
};

/// The description of the whole store, shipped as the resource "Database/DatabaseInfo".
struct DatabaseInfo {
    /// The last id handed out.
    int IdCounter = 0;
    std::vector<DataRegistryInfo> registryInfo;
    void Visit(RecordArchive& archive) {
        archive.Field("IdCounter", IdCounter);
        archive.Field("registryInfo", registryInfo);
    }
};

}  // namespace QuilloPackages::Tool::Data
