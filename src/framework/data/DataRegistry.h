#pragma once
#include <map>
#include <memory>
#include <string>

#include "framework/data/DataList.h"
#include "framework/data/DatabaseInfo.h"

namespace QuilloPackages::Tool::Data {

/// The loaded lists of one registry, by record type full name.
struct DataRegistry {
    /// Its description, inside the store's DatabaseInfo.
    DataRegistryInfo* info = nullptr;
    /// The base kind of its records (Config::c_BaseFullName or Progress::c_BaseFullName).
    std::string dataType;
    std::map<std::string, std::unique_ptr<IDataList>> nameToData;

    IDataList* List(const std::string& fullName) const {
        const auto found = nameToData.find(fullName);
        return found == nameToData.end() ? nullptr : found->second.get();
    }
};

}  // namespace QuilloPackages::Tool::Data
